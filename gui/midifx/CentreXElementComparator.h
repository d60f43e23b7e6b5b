#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Orders components by their horizontal centre in whole pixels (left + width / 2). */
struct CentreXElementComparator
{
    static int centreX (const juce::Component* c) noexcept { return c->getX() + c->getWidth() / 2; }

    static int compareElements (const juce::Component* a, const juce::Component* b) noexcept
    {
        return centreX (a) - centreX (b);
    }
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a dragged curve point's centre inside the field: vertically always, horizontally on the
    left edge (mode 0), on the right edge (mode 1) or anywhere across it (mode 2). */
class MyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    int edgeMode = 2;
};

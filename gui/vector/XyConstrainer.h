#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a dragged handle's centre inside `limits` (parent coordinates) while letting the
    handle overhang the edge by half its size. Only the proposed bounds and the limits count:
    the framework's own minimum sizes, aspect ratio and on-screen amounts play no part. */
class XyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    XyConstrainer() = default;
    ~XyConstrainer() override = default;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limitsOfTheFramework,
                      bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    juce::Rectangle<int> limits;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyConstrainer)
};

#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The editor's size limits and fixed aspect ratio, and the screen besides: a size asked for by a
    corner drag or a host is held, after the limits and the ratio, to the largest size the
    window may have on the screen showing it now, so the corner resizer stays within reach. */
class ScreenFitConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    /** `largestSize` answers the largest width and height the window may have now; an empty
        answer (no display) leaves the size to the limits alone. */
    explicit ScreenFitConstrainer (std::function<juce::Rectangle<int>()> largestSize);

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    std::function<juce::Rectangle<int>()> largestSize;

    JUCE_DECLARE_NON_COPYABLE (ScreenFitConstrainer)
};

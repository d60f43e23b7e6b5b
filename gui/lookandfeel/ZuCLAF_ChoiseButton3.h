#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A toggle shown as two stacked choices, the first on top, with no background fill: the active
    one (the first while the toggle is off) filled in the on colour, the other outlined in the off
    colour; captions "choice1" and "choice2" (default "----") in "Medium" at "fontsize" (default
    0.82) of a choice's height. Hover, press and enabled state change nothing. Everything is
    painted with the background; the button's own text is never shown. */
class ZuCLAF_ChoiseButton3 : public ZuCLAF_Base
{
public:
    ZuCLAF_ChoiseButton3() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    struct Choices
    {
        juce::Rectangle<float> top, bottom;
    };

    /** Two touching halves of the area 3 pixels in from the sides and 7 % of the height in from
        the top and bottom. */
    static Choices choices (int w, int h);

    static constexpr float verticalInsetFactor = 0.07f;
    static constexpr float defaultFontFactor = 0.82f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ChoiseButton3)
};

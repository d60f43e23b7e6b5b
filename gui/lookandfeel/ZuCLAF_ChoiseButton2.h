#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A toggle shown as two small rounded choices side by side on a "bgcolor" fill: the active one
    (the first while the toggle is off) filled in the on colour, the other outlined in the off
    colour; captions "choice1" and "choice2" (default "----") in "SemiBold" at "fontsize"
    (default 0.61) of the choices' height. While hovered, lines in the on colour run down both
    sides. Everything is painted with the background; the button's own text is never shown. */
class ZuCLAF_ChoiseButton2 : public ZuCLAF_Base
{
public:
    ZuCLAF_ChoiseButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    struct Choices
    {
        juce::Rectangle<float> first, second;
    };

    /** The two choices of a w x h button, each 46.5 % of the frame's width less a small margin,
        with a gap between them. */
    static Choices choices (int w, int h);

    static constexpr float choiceWidthFactor = 0.465f;
    static constexpr float cornerSize = 2.0f;
    static constexpr float defaultFontFactor = 0.61f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ChoiseButton2)
};

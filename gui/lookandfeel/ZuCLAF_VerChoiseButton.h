#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A toggle shown as two stacked choices on a "bgcolor" fill, both filled and outlined in
    "outlinecolor" (2 pixels while hovered): the active one (the first while the toggle is off) in
    the on colour while the button is enabled, the other in the off colour. Captions "choice1" and
    "choice2" (default "----") in "Medium" at "fontsize" (default 0.83) of the top choice's
    height; a disabled button shows "----" in both and no on fill. Everything is painted with the
    background; the button's own text is never shown. */
class ZuCLAF_VerChoiseButton : public ZuCLAF_Base
{
public:
    ZuCLAF_VerChoiseButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    struct Choices
    {
        juce::Rectangle<float> top, bottom;
    };

    /** The two choices of a w x h button; the bottom one is 2 pixels lower than the top one. */
    static Choices choices (int w, int h);

    static constexpr float defaultFontFactor = 0.83f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_VerChoiseButton)
};

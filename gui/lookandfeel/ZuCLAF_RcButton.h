#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The randomise buttons: a die face, filled in the text-off colour (text-on while pressed) with a
    faint frame along the edge under the mouse; a disabled button shows only the die's thin
    outline. The toggle state plays no part. */
class ZuCLAF_RcButton : public ZuCLAF_Base
{
public:
    ZuCLAF_RcButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The die's square: inset by 8 % of the height (at least one pixel), then by 5 % of what is
        left, rounded to whole pixels (halves to even). */
    static juce::Rectangle<float> dieBox (float width, float height);

    static constexpr float disabledStroke = 0.5f;
    static constexpr float hoverFrameAlpha = 0.5f;

private:
    juce::Path diePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_RcButton)
};

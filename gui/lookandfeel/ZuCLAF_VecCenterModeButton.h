#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The vector oscillator's centre-mode pair: on a "bgcolor" fill, a body with corners of 2
    pixels that stay square where the two buttons join, a 1-pixel ring in the on colour while the
    enabled button is hovered, and the caption in "fontface" at a point height of "fontsize"
    (default 0.7) of the text area, a tenth larger while hovered.

    The fill shows "on" only while the button is toggled and enabled; a disabled button shows no
    caption. Holding the button down changes nothing. */
class ZuCLAF_VecCenterModeButton : public ZuCLAF_Base
{
public:
    ZuCLAF_VecCenterModeButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The bounds less trunc(0.1 x h) on every side. */
    static juce::Rectangle<int> textArea (int w, int h);
    /** Caption point height for a text area height: fontsize x height, x 1.1 while hovered. */
    static float captionPointHeight (float textAreaHeight, float fontsize, bool highlighted);

    static constexpr float cornerSize = 2.0f;
    static constexpr float defaultFontFactor = 0.7f;
    static constexpr float textInsetFactor = 0.1f;
    static constexpr float hoverGrowth = 1.1f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_VecCenterModeButton)
};

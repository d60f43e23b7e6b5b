#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** Small option toggles: the whole button in the off colour, a body inset by 3 % of the height
    on every side with corners of 2, filled in the on colour when on, or in the off colour with a
    0.5 outline in the off-text colour when off; a 1-pixel outline in the on colour while the
    pointer is over it; the caption over the whole button in "SemiBold" at "fontsize" (default
    0.8) of its height. The toggle state alone decides the colours. */
class ZuCLAF_PathIndivButton : public ZuCLAF_Base
{
public:
    ZuCLAF_PathIndivButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The bounds less 0.03 x h on every side, the sides too. */
    static juce::Rectangle<float> bodyArea (int w, int h);

    static constexpr float bodyInsetFactor = 0.03f;
    static constexpr float cornerSize = 2.0f;
    static constexpr float offOutline = 0.5f;
    static constexpr float hoverOutline = 1.0f;
    static constexpr float defaultFontFactor = 0.8f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PathIndivButton)
};

#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The macro pad: a rounded pad in the on colour, solid while the button is toggled on and
    translucent with a faint outline while off, a 2-pixel outline in the on-text colour while
    hovered, and the button's text in a band below the pad, in "SemiBold", sitting on the band's
    bottom edge. Nothing fills the background; enabled state and down flag play no part. Everything
    is painted with the background. */
class ZuCLAF_MacroButton : public ZuCLAF_Base
{
public:
    ZuCLAF_MacroButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    struct Layout
    {
        juce::Rectangle<float> pad, caption;
    };

    /** The pad above a caption band 27 % of the inner height, with a gap of 16 % of the pad's
        share between them; the caption leaves a tenth of the band free at its top. */
    static Layout layout (int w, int h);
    /** The caption's plain font height: taller than its area, so the text rises above it. */
    static float captionHeight (juce::Rectangle<float> captionArea);

    static constexpr float bandFactor = 0.27f;
    static constexpr float stripFactor = 0.1f;
    static constexpr float gapFactor = 0.16f;
    static constexpr float cornerSize = 4.0f;
    static constexpr float offFillAlpha = 0.18f;
    static constexpr float offOutlineAlpha = 0.4f;
    static constexpr float captionHeightFactor = 1.4f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MacroButton)
};

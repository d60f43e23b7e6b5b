#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The modulation bar's six-way selector: a body half a pixel in with all four corners rounded
    by 4 (the row's connected edges are not drawn), filled by toggle state, a light 1-pixel
    outline while the pointer is over it, and the caption over the whole button in "fontface"
    (default "Medium") at "fontsize" (default 0.7) of its height. The toggle state alone decides
    the colours. */
class ZuCLAF_ModSelBtn : public ZuCLAF_Base
{
public:
    ZuCLAF_ModSelBtn() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The bounds less half a pixel on every side. */
    static juce::Rectangle<float> bodyArea (int w, int h);

    static constexpr float cornerSize = 4.0f;
    static constexpr juce::uint32 hoverColour = 0xffeeeeee;
    static constexpr float defaultFontFactor = 0.7f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ModSelBtn)
};

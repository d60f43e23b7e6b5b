#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The wave browser's "Load" button: the button colour across the button (button-on while the
    down flag is set, darker under the mouse), a thin grey frame that lights up under the mouse, and
    the button text centred in "Medium", in the text-on colour while pressed. */
class ZuCLAF_LoadButton : public ZuCLAF_Base
{
public:
    ZuCLAF_LoadButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The frame: half a pixel in at the top and sides, a pixel and a half at the bottom, so it
        clears the row beneath. Empty when the button is too small for one. */
    static juce::Rectangle<float> frameArea (int width, int height);
    /** The text area: inset by a tenth of the height, truncated to whole pixels. */
    static juce::Rectangle<int> textArea (int width, int height);

    static constexpr juce::uint32 frameColour = 0xff707070;
    static constexpr juce::uint32 hoverFrameColour = 0xffdddddd;
    static constexpr float hoverDarkening = 0.3f;
    static constexpr float fontFactor = 0.6f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_LoadButton)
};

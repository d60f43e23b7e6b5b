#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

#include <array>

/** The oscillator wave selectors and a few text selectors: "bgcolor" (default "0xff202020") over
    the whole button, a translucent button-on fill while toggled and enabled ("oncoloralpha",
    default 0.25), a button-on outline under the mouse, and a stroked wave named by the text
    ("Pulse", "Tri", "Sin"; any other text the saw). With "istextdisp" 1 or more the text itself is
    drawn instead, in "fontface" at "fontsize" (default 0.7) of the button height.

    Wave or text take the text-on colour while toggled and enabled, and are drawn while disabled
    too, in the text-off colour. */
class ZuCLAF_OscWaveButton : public ZuCLAF_Base
{
public:
    ZuCLAF_OscWaveButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The wave or text box: inset by a quarter of the height, truncated to whole pixels. */
    static juce::Rectangle<int> waveBox (int width, int height);

    /** 0 saw, 1 pulse, 2 triangle, 3 sine, by the exact text. */
    static int waveIndex (const juce::String& text);

    static constexpr float defaultOnAlpha = 0.25f;
    static constexpr float hoverOutlineAlpha = 0.85f;
    static constexpr float waveStroke = 1.35f;

private:
    std::array<juce::Path, 4> waves;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_OscWaveButton)
};

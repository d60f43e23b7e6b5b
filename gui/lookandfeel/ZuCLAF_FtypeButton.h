#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The effect panels' small toggles: "bgcolor" (default "0xff202020") over the whole button, a
    boxed body in the button-on colour while toggled and enabled (button colour otherwise, brighter
    under the mouse) with a dark 1-pixel outline, and in front of it the caption in "fontface"
    (default "Medium") at "fontsize" (default 0.7) of the caption box.

    With "iswavebutton" exactly 1 the text's number picks a stroked wave instead (0 sine, 1
    triangle, 2 saw; numbers beyond are held to that range), and the text "expcurve" strokes a
    rising curve. Caption and wave take the text-on colour while toggled; a disabled button shows
    its body only. */
class ZuCLAF_FtypeButton : public ZuCLAF_Base
{
public:
    ZuCLAF_FtypeButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    //==============================================================================
    /** Boxes inset by a share of the height, truncated to whole pixels. */
    static juce::Rectangle<int> waveBox (int width, int height);
    static juce::Rectangle<int> curveBox (int width, int height);
    static juce::Rectangle<int> textBox (int width, int height);

    /** The wave a text selects: its number held to 0 (sine) .. 2 (saw). */
    static int waveIndex (const juce::String& text);

    /** The "expcurve" curve over its box: from the bottom-left corner to the top-right corner,
        pulled towards a point below the box near its right side. */
    static juce::Path expCurve (juce::Rectangle<float> box);

    static constexpr float hoverBrightening = 0.18f;
    static constexpr juce::uint32 outlineColour = 0xff101010;
    static constexpr float waveStroke = 1.5f;
    static constexpr float curveStroke = 1.0f;

private:
    juce::Path sinePath, trianglePath, sawPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FtypeButton)
};

#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A button on two background layers ("bgcolor", default opaque black, then "bglayercolor",
    default transparent, which can tint it), with a body whose corner size "curvefactor" (pixels,
    default 2) each button sets and whose corners stay square on connected edges, a 0.8 outline in
    "outlinecolor" (transparent by default), a brightened ring while the enabled button is hovered
    and a "Medium" caption at "fontsize" (default 0.65) of the text area.

    A button held down counts as on, for fill and caption alike; the fill shows "on" only while
    the button is also enabled, and a disabled button shows no caption. */
class ZuCLAF_DirButton : public ZuCLAF_Base
{
public:
    ZuCLAF_DirButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The bounds less trunc(0.08 x h) on every side. */
    static juce::Rectangle<int> textArea (int w, int h);

    static constexpr float defaultCornerSize = 2.0f;
    static constexpr float defaultFontFactor = 0.65f;
    static constexpr float textInsetFactor = 0.08f;
    static constexpr float outlineThickness = 0.8f;
    static constexpr float hoverThickness = 1.0f;
    static constexpr float hoverBrightening = 0.1f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_DirButton)
};

#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The preset browser's icon buttons: the icon named by "svgname" ("power", "minimize", "menu",
    "edit", "reload", "trash") inside a thin rounded frame, with no body of its own, so the parent
    shows behind it. "minimize" points right while off and down while toggled on; "scale" (default
    1) shrinks or grows the fitted icon about the centre of its box.

    The icon takes the text-on colour while toggled and the text-off colour otherwise; the frame is
    the text-off colour, darker and thinner unless the mouse is over the button, and fills solid
    over the icon while the button is pressed. */
class ZuCLAF_SvgButton2 : public ZuCLAF_Base
{
public:
    ZuCLAF_SvgButton2();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The frame: the bounds less one pixel on every side. */
    static juce::Rectangle<float> frameArea (float width, float height);
    /** The icon's box inside the frame, a further 1 % of the frame's height in. */
    static juce::Rectangle<float> iconBox (float width, float height);

    static constexpr float frameCornerSize = 1.0f;
    static constexpr float frameDarkening = 0.3f;

private:
    const juce::Path* iconFor (const juce::String& name, bool on) const;

    juce::Path powerPath, hidePath, showPath, menuPath, editPath, reloadPath, trashPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_SvgButton2)
};

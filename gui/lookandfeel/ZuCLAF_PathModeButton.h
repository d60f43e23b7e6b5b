#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The path-mode buttons: "bgcolor" (default "0xff202020") across the button, a faint button-on
    frame while toggled or pressed and a stronger one under the mouse, and the icon the text names:
    play once ("Once"), loop ("Loop") or back and forth ("BackForce"), in the text-on colour while
    toggled or pressed. A disabled button shows its fill alone. */
class ZuCLAF_PathModeButton : public ZuCLAF_Base
{
public:
    ZuCLAF_PathModeButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    static constexpr float onFrameAlpha = 0.3f;
    static constexpr float hoverFrameAlpha = 0.8f;

private:
    const juce::Path* iconFor (const juce::String& text) const;

    juce::Path oncePath, loopPath, backForcePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PathModeButton)
};

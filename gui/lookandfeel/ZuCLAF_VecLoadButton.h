#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The wave unit's "Load" button: "bgcolor" (default opaque black) across the button, an inner box
    in the button colour (button-on while enabled and pressed) outlined in "outlinecolor" (default
    opaque black) or, under the mouse, more boldly in the button-on colour, and always the word
    "Load" in "Medium" at "fontsizefactor" (default 0.9) of the height, whatever the button's own
    text; the word takes the text-on colour while pressed. */
class ZuCLAF_VecLoadButton : public ZuCLAF_Base
{
public:
    ZuCLAF_VecLoadButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    static constexpr float defaultFontFactor = 0.9f;
    static constexpr float hoverOutlineWidth = 1.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_VecLoadButton)
};

#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A close cross, inset by "reducefactor" (default 0.03) x the height on every side, on the button
    colour. A button that toggles on click washes faintly in the button-on colour under the mouse
    and draws its cross in the text-on colour while pressed or toggled; a plain push button draws
    the cross in the text-on colour while pressed, the button-on colour under the mouse and the
    text-off colour otherwise. A disabled button shows the cross hollow. */
class ZuCLAF_CloseButton : public ZuCLAF_Base
{
public:
    ZuCLAF_CloseButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The cross's box for a reduce factor; 0.5 or more leaves nothing, and a factor is held to
        +-1 so a stray value cannot grow the box past any finite size. */
    static juce::Rectangle<float> crossBox (float width, float height, float reduceFactor);

    static constexpr float defaultReduceFactor = 0.03f;
    static constexpr float hoverWashAlpha = 0.1f;
    static constexpr float disabledStroke = 0.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_CloseButton)
};

#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The oscillator solo toggles: the button colour across the button, a rounded body in the
    button-on colour while toggled (outlined in the text-off colour otherwise), both brighter under
    the mouse, and the letter "S" in the text-on colour while toggled and the text-off colour
    otherwise. The letter is laid out once, in the look's own "Medium" face, so it does not depend
    on which look is the default when the look is made; the button's own text is never shown, and
    enabled and pressed states play no part. */
class ZuCLAF_SoloButton : public ZuCLAF_Base
{
public:
    ZuCLAF_SoloButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The body both text-path toggles share (the phase-link look draws it too). */
    static void drawToggleBody (juce::Graphics&, const juce::Button&, bool highlighted);

    /** The letter's box: a fifth of the height in from every side. */
    static juce::Rectangle<float> letterBox (float width, float height);

    static constexpr float cornerSize = 2.0f;
    static constexpr float hoverBrightening = 0.5f;

private:
    juce::Path textPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_SoloButton)
};

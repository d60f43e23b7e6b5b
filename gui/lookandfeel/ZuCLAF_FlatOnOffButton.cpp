/*
 * Paints a toggle whose caption comes from the toggle state; the button's own text is never read.
 * Both methods pass on to the static routines of ZuCLAF_FlatTextButton, so a change there shows
 * here too.
 */
#include "gui/lookandfeel/ZuCLAF_FlatOnOffButton.h"

#include "gui/lookandfeel/ZuCLAF_FlatTextButton.h"

void ZuCLAF_FlatOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                   const juce::Colour&, bool highlighted, bool)
{
    ZuCLAF_FlatTextButton::drawFlatTextBackground (g, b, highlighted,
                                                   ZuCLAF_FlatTextButton::hoverThickness);
}

void ZuCLAF_FlatOnOffButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    ZuCLAF_FlatTextButton::drawFlatTextCaption (
        *this, g, b, ZuCLAF_FlatTextButton::onOffCaption (b.getToggleState()), "SemiBold");
}

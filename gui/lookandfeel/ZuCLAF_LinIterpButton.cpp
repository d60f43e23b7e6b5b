/*
 * Both hooks hand over to static helpers of ZuCLAF_FlatTextButton; the caption is the literal
 * "Lin", so the button's own text and the down flag are not passed on.
 */
#include "gui/lookandfeel/ZuCLAF_LinIterpButton.h"

#include "gui/lookandfeel/ZuCLAF_FlatTextButton.h"

void ZuCLAF_LinIterpButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                  const juce::Colour&, bool highlighted, bool)
{
    ZuCLAF_FlatTextButton::drawFlatTextBackground (g, b, highlighted, hoverThickness);
}

void ZuCLAF_LinIterpButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    ZuCLAF_FlatTextButton::drawFlatTextCaption (*this, g, b, "Lin", "Medium");
}

/*
 * Hands the whole button to TwoHalfButtonPainter in the background pass; the text pass is empty so
 * that the button's own text does not cover the halves.
 */
#include "gui/lookandfeel/ZuCLAF_EnvPageButton.h"

#include "gui/lookandfeel/TwoHalfButtonPainter.h"

void ZuCLAF_EnvPageButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                 const juce::Colour&, bool highlighted, bool)
{
    TwoHalfButtonPainter::paint (*this, g, b, highlighted,
                                 { "1", "2", "Bold", captionHeightFactor });
}

void ZuCLAF_EnvPageButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

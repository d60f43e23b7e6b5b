/*
 * Passes the two captions, their face and height factor to TwoHalfButtonPainter, which paints the
 * whole button in the background pass.
 */
#include "gui/lookandfeel/ZuCLAF_PortModeButton.h"

#include "gui/lookandfeel/TwoHalfButtonPainter.h"

void ZuCLAF_PortModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                  const juce::Colour&, bool highlighted, bool)
{
    TwoHalfButtonPainter::paint (*this, g, b, highlighted,
                                 { "Rate", "Time", "SemiBold", captionHeightFactor });
}

// Empty so that the inherited text drawing cannot put the button's own text over the two captions.
void ZuCLAF_PortModeButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

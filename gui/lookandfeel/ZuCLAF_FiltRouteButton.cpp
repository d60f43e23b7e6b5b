/*
 * Paints a "Serial" and "Parallel" pair through TwoHalfButtonPainter in the background pass, and
 * leaves the text pass empty to keep the button's own text off it.
 */
#include "gui/lookandfeel/ZuCLAF_FiltRouteButton.h"

#include "gui/lookandfeel/TwoHalfButtonPainter.h"

void ZuCLAF_FiltRouteButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                   const juce::Colour&, bool highlighted, bool)
{
    TwoHalfButtonPainter::paint (*this, g, b, highlighted,
                                 { "Serial", "Parallel", "SemiBold", captionHeightFactor });
}

void ZuCLAF_FiltRouteButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

/*
 * Paints a label in two steps, the background fill first because it would otherwise cover the text
 * drawn after it.
 */
#include "gui/lookandfeel/ZuCLAF_ArpCtrlLabel.h"

#include "gui/lookandfeel/MidiFxLabelPainting.h"

void ZuCLAF_ArpCtrlLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    drawText (g, label.getText(), "Medium", label.getLocalBounds().toFloat(), fontFactor,
              label.findColour (juce::Label::textColourId), label.getJustificationType());
}

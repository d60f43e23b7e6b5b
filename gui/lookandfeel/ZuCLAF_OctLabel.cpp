/*
 * Paints the label's text as a signed whole number followed by " oct", with the number formatting
 * and the drawing both left to MidiFxLabelPainting.
 */
#include "gui/lookandfeel/ZuCLAF_OctLabel.h"

#include "gui/lookandfeel/MidiFxLabelPainting.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_OctLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    MidiFxLabelPainting::paint (g, label, MidiFxLabelPainting::signedWhole (label.getText(), " oct"),
                                WidgetLookFrame::font (*this, "SemiBold", fontFactor * (float) label.getHeight()));
}

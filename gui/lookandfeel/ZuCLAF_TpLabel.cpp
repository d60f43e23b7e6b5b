/*
 * Formats the label's text as semitones and passes it, with a height-based font, to the shared
 * MidiFxLabelPainting.
 */
#include "gui/lookandfeel/ZuCLAF_TpLabel.h"

#include "gui/lookandfeel/MidiFxLabelPainting.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_TpLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    MidiFxLabelPainting::paint (g, label, MidiFxLabelPainting::signedWhole (label.getText(), " st"),
                                WidgetLookFrame::font (*this, "SemiBold", fontFactor * (float) label.getHeight()));
}

/*
 * Paints a label by passing its text, with a font sized from the label's current height, to the
 * shared painter, so the text follows a resize.
 */
#include "gui/lookandfeel/ZuCLAF_SnapButtonLabel.h"

#include "gui/lookandfeel/MidiFxLabelPainting.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_SnapButtonLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    MidiFxLabelPainting::paint (g, label, label.getText(),
                                WidgetLookFrame::fontWithPointHeight (*this, "Medium",
                                                                      fontFactor * (float) label.getHeight()));
}

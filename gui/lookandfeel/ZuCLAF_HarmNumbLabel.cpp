/*
 * Uses the shared label painter with a fixed share of the height and no size property: 20 pixels
 * give 12.4.
 */
#include "gui/lookandfeel/ZuCLAF_HarmNumbLabel.h"

#include "gui/lookandfeel/MidiFxLabelPainting.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_HarmNumbLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    MidiFxLabelPainting::paint (g, label, label.getText(),
                                WidgetLookFrame::font (*this, "Medium", fontFactor * (float) label.getHeight()));
}

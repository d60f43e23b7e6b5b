/*
 * Turns the label's "fontsize" share, or 0.8 without one, into a font height for the shared label
 * painter: a 20-pixel label gets 16.
 */
#include "gui/lookandfeel/ZuCLAF_FxUnitLabel.h"

#include "gui/lookandfeel/MidiFxLabelPainting.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_FxUnitLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto factor = WidgetLookFrame::readFloat (label, "fontsize", defaultFontFactor);
    MidiFxLabelPainting::paint (g, label, label.getText(),
                                WidgetLookFrame::font (*this, "Medium", factor * (float) label.getHeight()));
}

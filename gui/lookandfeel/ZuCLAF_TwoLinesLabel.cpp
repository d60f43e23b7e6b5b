/*
 * Fills a label and fits its text into at most two lines, sized from the label's full height
 * rather than the height of one line.
 */
#include "gui/lookandfeel/ZuCLAF_TwoLinesLabel.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr int maxLines = 2;
constexpr float minimumHorizontalScale = 0.5f;
} // namespace

void ZuCLAF_TwoLinesLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto factor = WidgetLookFrame::readFloat (label, "fontsize", defaultFontFactor);
    g.setFont (WidgetLookFrame::font (*this, "Medium", factor * (float) label.getHeight()));
    g.setColour (label.findColour (juce::Label::textColourId));
    // Text too long for two lines is squeezed to no less than half its width.
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), maxLines, minimumHorizontalScale);
}

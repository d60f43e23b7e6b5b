/*
 * Fills the box and sets the text over it in the same bounds, with no inset between them. The font
 * follows the height alone, 18 for a label 20 high, so a narrow label relies on the horizontal
 * scale limit of 0.5.
 */
#include "gui/lookandfeel/ZuCLAF_MenuLabel.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr float minimumHorizontalScale = 0.5f;
} // namespace

void ZuCLAF_MenuLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();

    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    WidgetLookFrame::drawFittedText (g, label.getText (false), bounds,
                                     WidgetLookFrame::font (*this, "SemiBold",
                                                            fontFactor * (float) bounds.getHeight()),
                                     label.findColour (juce::Label::textColourId),
                                     label.getJustificationType(), minimumHorizontalScale);
}

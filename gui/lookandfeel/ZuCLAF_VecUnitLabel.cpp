/*
 * Paints a label as a filled ellipse on a coloured ground with fitted text, all placed by the one
 * rectangle from badge.
 */
#include "gui/lookandfeel/ZuCLAF_VecUnitLabel.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultSquare = "0xff202020";
constexpr float minimumHorizontalScale = 0.5f;
} // namespace

juce::Rectangle<int> ZuCLAF_VecUnitLabel::badge (int width, int height)
{
    // A 22 x 22 label gives 20 x 20 at (1, 1), and so a default font height of 16; labels under 2
    // pixels give an empty badge.
    return { 1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2) };
}

void ZuCLAF_VecUnitLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto area = badge (label.getWidth(), label.getHeight());

    g.fillAll (WidgetLookFrame::readColour (label, "bgcolor", defaultSquare));
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // The badge follows the label's proportions, so it is a circle only when the label is square.
    g.fillEllipse (area.toFloat());

    WidgetLookFrame::drawFittedText (
        g, label.getText (false), area,
        WidgetLookFrame::font (*this, WidgetLookFrame::readText (label, "fontface", "Bold"),
                               WidgetLookFrame::readFloat (label, "fontsize", defaultFontFactor)
                                   * (float) area.getHeight()),
        label.findColour (juce::Label::textColourId), label.getJustificationType(),
        minimumHorizontalScale);
}

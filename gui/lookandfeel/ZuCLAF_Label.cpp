/*
 * Splits a label into two steps: drawLabel() fills the background, then drawPanelAndText() lays
 * the optional panel and the text over it. The second step is static and receives the look as an
 * argument, so another look can reuse it and still have the font requested through itself.
 */
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultPanelColour = "0xff000000";
constexpr auto defaultFace = "Medium";
constexpr float minimumHorizontalScale = 0.5f;
} // namespace

void ZuCLAF_Label::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    drawPanelAndText (*this, g, label);
}

void ZuCLAF_Label::drawPanelAndText (juce::LookAndFeel& look, juce::Graphics& g, juce::Label& label)
{
    const auto area = label.getLocalBounds().toFloat();

    if (WidgetLookFrame::readInt (label, "bgpanel", 0) != 0)
    {
        // The framework limits the corners to half the width and height, so a thin label still
        // gets a closed shape.
        juce::Path panel;
        // The four flags stand for top-left, top-right, bottom-left and bottom-right, so two
        // opposite corners are rounded.
        panel.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                   panelCornerSize, panelCornerSize, true, false, false, true);
        g.setColour (WidgetLookFrame::readColour (label, "bgpanelcolor", defaultPanelColour));
        g.fillPath (panel);
    }

    // The text height follows the label: 20 pixels at the default 0.6 give 12.
    const auto height = WidgetLookFrame::readFloat (label, "fontsize", defaultFontFactor)
                      * area.getHeight();
    const auto face = WidgetLookFrame::readText (label, "fontface", defaultFace);

    WidgetLookFrame::fillTextPath (g, label.getText (false), area,
                                   WidgetLookFrame::font (look, face, height),
                                   label.findColour (juce::Label::textColourId),
                                   label.getJustificationType(), minimumHorizontalScale);
}

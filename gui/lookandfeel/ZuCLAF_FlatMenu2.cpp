/*
 * Paints a two-layer combo box with its arrows and fits the label's font to the items. The label's
 * bounds set in positionComboBoxText also fix the arrow area, since JUCE passes drawComboBox the
 * strip to the right of the label.
 */
#include "gui/lookandfeel/ZuCLAF_FlatMenu2.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_FlatMenu2::drawComboBox (juce::Graphics& g, int width, int height, bool, int bx, int by, int bw,
                                     int bh, juce::ComboBox& box)
{
    g.fillAll (WidgetLookFrame::readColour (box, "bgcolor", "0xff202020"));
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2), 1.0f);

    const auto x = (float) bx, y = (float) by, w = (float) bw, h = (float) bh;
    juce::Path arrows;
    // In an area 40 wide and 20 high at (100, 0), the upper triangle has its apex at (120, 5) and
    // its base at y 9 from x 113.2 to 126.8; the lower one mirrors it with y 15 and 11.
    arrows.addTriangle (x + 0.5f * w, y + 0.25f * h, x + 0.33f * w, y + 0.45f * h, x + 0.67f * w, y + 0.45f * h);
    arrows.addTriangle (x + 0.5f * w, y + 0.75f * h, x + 0.33f * w, y + 0.55f * h, x + 0.67f * w, y + 0.55f * h);

    const auto text = box.findColour (juce::ComboBox::textColourId);
    g.setColour (text.withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (arrows);
}

juce::Font ZuCLAF_FlatMenu2::getComboBoxFont (juce::ComboBox& box)
{
    const auto p = (float) juce::roundToInt ((float) box.getHeight() * 0.6f);
    return WidgetLookFrame::fontWithPointHeight (*this, "SemiBold", p);
}

void ZuCLAF_FlatMenu2::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // These bounds must be set before the font, because the fit below measures getLocalBounds(). A
    // 100-pixel box gives a label from x 2 to 77.
    label.setBounds (2, 0, box.getWidth() - juce::roundToInt ((float) box.getWidth() * 0.25f), box.getHeight());
    // Every item must read in full once chosen, so the font fits the widest of them.
    juce::StringArray items (box.getText());
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    label.setFont (WidgetLookFrame::shrunkToFit (getComboBoxFont (box), items,
                                                 (float) getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).getWidth(),
                                                 0.85f));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (0.1f);
}

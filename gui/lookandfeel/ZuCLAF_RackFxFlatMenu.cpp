/*
 * Lays out and paints a flat combo box. positionComboBoxText places the label through labelBounds
 * and picks its font, starting from getComboBoxFont; JUCE then hands drawComboBox the strip from
 * the label's right edge to the box's, where the arrows go. Changing the label's width therefore
 * moves and resizes the arrows as well.
 */
#include "gui/lookandfeel/ZuCLAF_RackFxFlatMenu.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
// Arrow geometry as fractions of the arrow strip.
constexpr float arrowLeft = 0.33f, arrowRight = 1.0f - 0.33f, arrowMid = 0.5f;
constexpr float upApex = 0.45f - 0.2f, upBase = 0.45f, downBase = 0.55f, downApex = 0.75f;
constexpr float enabledAlpha = 0.6f, disabledAlpha = 0.3f;
constexpr float fontFactor = 0.58f, labelWidthCut = 0.25f;
}

void ZuCLAF_RackFxFlatMenu::drawComboBox (juce::Graphics& g, int, int, bool, int bx, int by, int bw, int bh,
                                          juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    const float x = (float) bx, y = (float) by, w = (float) bw, h = (float) bh;
    juce::Path arrows;
    // In a strip 20 high the upper triangle has its tip at 5 and its base at 9, the lower its base
    // at 11 and its tip at 15.
    arrows.addTriangle (x + arrowMid * w, y + upApex * h, x + arrowRight * w, y + upBase * h, x + arrowLeft * w, y + upBase * h);
    arrows.addTriangle (x + arrowMid * w, y + downApex * h, x + arrowRight * w, y + downBase * h, x + arrowLeft * w, y + downBase * h);
    const auto text = box.findColour (juce::ComboBox::textColourId);
    g.setColour (text.withMultipliedAlpha (box.isEnabled() ? enabledAlpha : disabledAlpha));
    g.fillPath (arrows);
}

juce::Font ZuCLAF_RackFxFlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    return WidgetLookFrame::fontWithPointHeight (*this, "Medium", (float) juce::roundToInt (fontFactor * (float) box.getHeight()))
        .boldened();
}

juce::Rectangle<int> ZuCLAF_RackFxFlatMenu::labelBounds (int width, int height)
{
    // A box 100 wide gives a label from 2 to 77, which leaves 23 for the arrows.
    return { 2, 0, width - juce::roundToInt (labelWidthCut * (float) width), height };
}

void ZuCLAF_RackFxFlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The bounds come first because the fit below reads the label's width. Items added later count
    // once this runs again.
    label.setBounds (labelBounds (box.getWidth(), box.getHeight()));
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

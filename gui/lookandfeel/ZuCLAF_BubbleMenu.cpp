/*
 * Paints a combo box's rounded body and sets up its label; the text itself is drawn by that label,
 * not here. The body's area and the font come from ZuCLAF_FlatMenu, so changes to its sizing also
 * change this box.
 */
#include "gui/lookandfeel/ZuCLAF_BubbleMenu.h"

#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
constexpr float labelMinimumScale = 0.1f;
} // namespace

void ZuCLAF_BubbleMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int,
                                      int, juce::ComboBox& box)
{
    // Fills to the edge first, because the rounded body leaves its corners uncovered.
    g.fillAll (WidgetLookFrame::readColour (box, "bgcolor", defaultFill));

    const auto body = ZuCLAF_FlatMenu::innerBox (width, height).toFloat();

    if (body.isEmpty())
        return;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (body, cornerSize);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (body, cornerSize, outlineThickness);
}

juce::Font ZuCLAF_BubbleMenu::getComboBoxFont (juce::ComboBox& box)
{
    return ZuCLAF_FlatMenu::boxFont (*this, box, "Bold");
}

void ZuCLAF_BubbleMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (box.getLocalBounds());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    // Long text may be squeezed to a tenth of its width before it is cut short.
    label.setMinimumHorizontalScale (labelMinimumScale);
}

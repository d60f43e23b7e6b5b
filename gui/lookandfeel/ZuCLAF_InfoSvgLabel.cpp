#include "gui/lookandfeel/ZuCLAF_InfoSvgLabel.h"

#include "resources/icons/ZuIconData.h"

ZuCLAF_InfoSvgLabel::ZuCLAF_InfoSvgLabel()
{
    icon.loadPathFromData (ZuIconData::infoSvgData, sizeof (ZuIconData::infoSvgData));
}

juce::Rectangle<float> ZuCLAF_InfoSvgLabel::iconArea (int width, int height)
{
    return juce::Rectangle<int> (1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2)).toFloat();
}

void ZuCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto area = iconArea (label.getWidth(), label.getHeight());

    // An empty area would scale the icon to nothing at best and to a degenerate transform at worst.
    if (area.isEmpty() || icon.isEmpty())
        return;

    auto p = icon;
    p.scaleToFit (area.getX(), area.getY(), area.getWidth(), area.getHeight(), true);
    g.setColour (label.findColour (juce::Label::textColourId).withAlpha (iconAlpha));
    g.fillPath (p);
}

/*
 * Paints a switch as two stacked ground fills and a hover frame, then a symbol in the text pass.
 * The toggle state reaches only the symbol's colour. The path is loaded once and fitted on each
 * paint.
 */
#include "gui/lookandfeel/ZuCLAF_PowerButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float iconInsetFactor = 0.07f;
} // namespace

ZuCLAF_PowerButton::ZuCLAF_PowerButton()
    : iconPath (IconLookFrame::load (ZuIconData::onoffSvgData))
{
}

juce::Rectangle<float> ZuCLAF_PowerButton::iconBox (float width, float height)
{
    // The height sets the inset on all sides: 1.4 at height 20.
    return IconLookFrame::insetBox (width, height, iconInsetFactor * juce::jmax (0.0f, height));
}

void ZuCLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));
    // Blends over the first fill, so the order matters; the default has zero alpha and leaves the
    // button colour showing.
    g.fillAll (WidgetLookFrame::readColour (b, "bglayercolor", "0x00202020"));

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::textColourOnId));
        g.drawRect (b.getLocalBounds(), 1);
    }
}

void ZuCLAF_PowerButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // An empty path has no bounds to fit to the box.
    if (iconPath.isEmpty())
        return;

    IconLookFrame::fill (g, IconLookFrame::fitted (iconPath, iconBox ((float) b.getWidth(), (float) b.getHeight())),
                         ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled));
}

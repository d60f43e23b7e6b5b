/*
 * Draws an icon button whose picture and scale are read from the button's own properties at paint
 * time. A single background pass lays down the fill, the icon and the hover outline, and the text
 * callback does nothing. Since no state is kept between paints, one instance can serve buttons
 * with different icons.
 */
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float iconInsetFactor = 0.01f;

// Read at every paint: the look is shared by many short-lived rack units and keeps nothing.
juce::Path iconFor (const juce::String& name, bool on)
{
    if (name == "power") return IconLookFrame::load (ZuIconData::onoffSvgData);
    if (name == "minimize")
        return on ? IconLookFrame::load (ZuIconData::panelShowSvgData)
                  : IconLookFrame::load (ZuIconData::panelHideSvgData);
    if (name == "menu") return IconLookFrame::load (ZuIconData::menuSvgData);
    // An unset or unknown name gives an empty path: there is no icon to show, but the fill and the
    // hover outline are still drawn.
    return {};
}
} // namespace

juce::Rectangle<float> ZuCLAF_SvgButton::iconBox (float width, float height)
{
    return juce::Rectangle<float> (juce::jmax (0.0f, width), juce::jmax (0.0f, height))
        .reduced (iconInsetFactor * juce::jmax (0.0f, height));
}

void ZuCLAF_SvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                             bool highlighted, bool)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    const auto on = b.getToggleState();

    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    IconLookFrame::fill (g, IconLookFrame::fittedAndScaled (iconFor (WidgetLookFrame::readText (b, "svgname", {}), on),
                                                            iconBox (w, h),
                                                            WidgetLookFrame::readFloat (b, "scale", 1.0f)),
                         b.findColour (ButtonLookFrame::captionColourId (on)));

    if (highlighted)
    {
        // Drawn last, so the outline stays on top of an icon that "scale" has grown to the
        // button's edge.
        g.setColour (juce::Colour (hoverOutline));
        g.drawRect (b.getLocalBounds().toFloat(), 1.0f);
    }
}

/*
 * Paints a ground and one icon in a single background pass, so the text pass stays empty. The icon
 * path is loaded once and fitted to the button on each paint.
 */
#include "gui/lookandfeel/ZuCLAF_PopupButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

ZuCLAF_PopupButton::ZuCLAF_PopupButton()
    : eyePath (IconLookFrame::load (ZuIconData::svgPrev))
{
}

juce::Rectangle<float> ZuCLAF_PopupButton::iconBox (float width, float height)
{
    // A 20 x 16 button gives 18 x 12 at (1, 2); negative sizes count as zero first.
    return juce::Rectangle<float> (juce::jmax (0.0f, width), juce::jmax (0.0f, height)).reduced (1.0f, 2.0f);
}

void ZuCLAF_PopupButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool down)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", "0xff202020"));

    const auto offColour = b.findColour (juce::TextButton::textColourOffId);
    // Pressed is tested first, so it wins over the hover colour.
    const auto colour = down ? b.findColour (juce::TextButton::textColourOnId)
                             : (highlighted ? offColour.brighter (hoverBrightening) : offColour);

    IconLookFrame::fill (g, IconLookFrame::fitted (eyePath, iconBox ((float) b.getWidth(), (float) b.getHeight())),
                         colour);
}

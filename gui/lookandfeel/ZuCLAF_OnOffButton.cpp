/*
 * Paints an on/off button either as a round lamp or, when "svgname" is set, as an icon. The static
 * box methods derive their areas from outerBox, so lamp, icon and hover frame share one 1-pixel
 * margin. The lamp is finished first and returns, which leaves the hover frame to the icon form
 * alone.
 */
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float ringInsetFactor = 0.09f;
constexpr float litAlpha = 0.9f, litBrightening = 0.1f;
constexpr float dimAlpha = 0.5f, dimDarkening = 0.3f;
constexpr float largeIconFrameAlpha = 0.6f, smallIconFrameAlpha = 0.5f;
} // namespace

juce::Rectangle<float> ZuCLAF_OnOffButton::outerBox (float width, float height)
{
    return { 1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f) };
}

// A 22 x 22 button has an outer box of 20 and a ring inset of 1.8, so the disc is 16.4 across. For
// small boxes the inset stays at 1 pixel, which keeps some ring visible.
juce::Rectangle<float> ZuCLAF_OnOffButton::innerDisc (float width, float height)
{
    const auto outer = outerBox (width, height);
    return outer.reduced (juce::jmax (ringInsetFactor * outer.getWidth(), 1.0f));
}

// One pixel inside the outer box on each side: at 22 x 22 it runs from 2 to 20, the outer box from
// 1 to 21.
juce::Rectangle<float> ZuCLAF_OnOffButton::smallIconBox (float width, float height)
{
    const auto outer = outerBox (width, height);
    return { 2.0f, 2.0f, juce::jmax (outer.getWidth() - 2.0f, 0.0f), juce::jmax (outer.getHeight() - 2.0f, 0.0f) };
}

void ZuCLAF_OnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    const auto outer = outerBox (w, h);
    const auto on = b.getToggleState();
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);
    const auto offColour = b.findColour (juce::TextButton::buttonColourId);
    const auto name = WidgetLookFrame::readText (b, "svgname", {});

    // Stops buttons of 2 pixels or less in either direction before anything is fitted or drawn.
    if (outer.isEmpty())
        return;

    if (name.isEmpty())
    {
        g.setColour (offColour);
        g.fillEllipse (outer);
        g.setColour (WidgetLookFrame::readColour (b, "circleoutlinecolor", "0xff000000"));
        g.drawEllipse (outer, 1.0f);

        const auto inner = innerDisc (w, h);
        // Both states start from the on colour, so an unlit lamp is a dim version of the lit one;
        // the off colour is used for the disc behind it.
        g.setColour (on ? onColour.withAlpha (litAlpha).brighter (litBrightening)
                        : onColour.withAlpha (dimAlpha).darker (dimDarkening));

        if (! inner.isEmpty())
            g.fillEllipse (inner);
        return;
    }

    // The name picks only the size and the frame's alpha. Any other non-empty name draws the same
    // icon data in the smaller box.
    const auto large = name == "power2";
    const auto icon = IconLookFrame::load (ZuIconData::onoffSvgData);

    IconLookFrame::fill (g, IconLookFrame::fitted (icon, large ? outer : smallIconBox (w, h)),
                         on ? onColour : offColour);

    if (highlighted)
    {
        g.setColour (onColour.withAlpha (large ? largeIconFrameAlpha : smallIconFrameAlpha));
        g.drawRect (outer, 1.0f);
    }
}

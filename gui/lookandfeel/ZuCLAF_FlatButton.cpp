/*
 * Paints a flat button from properties read off the button at each paint. The background pass goes
 * through the static drawFlatBackground, which takes the body rectangle from its caller so that
 * another look can reuse it with a different shape. The text pass then draws one of three
 * captions: text, the power symbol or an icon from a table. Body and caption use different on
 * rules, so a disabled but toggled button has an off body with a dimmed on-coloured caption.
 */
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
constexpr auto defaultOutline = "0xff101010";
constexpr auto defaultFace = "Medium";
constexpr float outlineThickness = 1.0f;
} // namespace

juce::Rectangle<float> ZuCLAF_FlatButton::bodyArea (int w, int h)
{
    return TextButtonShapes::halfPixelBody (w, h);
}

juce::Rectangle<float> ZuCLAF_FlatButton::textArea (int w, int h)
{
    return TextButtonShapes::captionArea (w, h, textInsetFactor).toFloat();
}

juce::Rectangle<float> ZuCLAF_FlatButton::iconArea (int w, int h, bool powerSymbol)
{
    // The power symbol is inset twice. A 50 x 30 button loses trunc (1.8) = 1 per side, leaving 48
    // x 28, then 4.8 and 2.8 per side, leaving 38.4 x 22.4.
    const auto area = ButtonLookFrame::iconArea ({ w, h }).toFloat();

    if (! powerSymbol)
        return area;

    return TextButtonShapes::inset (area, powerSymbolInsetFactor * area.getWidth(),
                                    powerSymbolInsetFactor * area.getHeight());
}

void ZuCLAF_FlatButton::drawFlatBackground (juce::Graphics& g, juce::Button& b,
                                            juce::Rectangle<float> body, bool highlighted)
{
    // The whole component is filled first because a rounded body leaves its corners uncovered.
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", defaultFill));

    const auto corner = TextButtonShapes::safeCorner (WidgetLookFrame::readFloat (b, "corner", 0.0f));

    g.setColour (ButtonLookFrame::bodyColour (b, ButtonLookFrame::OnWhen::toggledAndEnabled));
    g.fillRoundedRectangle (body, corner);

    // Hovering replaces the alpha and keeps the colour, so an outline of "0x00ffffff" goes from
    // invisible to solid white. The default is already opaque and looks the same either way.
    auto outline = WidgetLookFrame::readColour (b, "outlinecolor", defaultOutline);

    // A faint outline comes forward while the pointer is over the button.
    if (b.isEnabled() && highlighted)
        outline = outline.withAlpha (1.0f);

    g.setColour (outline);
    g.drawRoundedRectangle (body, corner, outlineThickness);
}

void ZuCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool)
{
    drawFlatBackground (g, b, bodyArea (b.getWidth(), b.getHeight()), highlighted);
}

void ZuCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A disabled button keeps its caption, dimmed, so it still says what it does.
    const ButtonLookFrame::DimmedWhenDisabled dim (g, b);

    const auto colour = ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled);

    if (! ButtonLookFrame::hasIconCaption (b))
    {
        drawText (g, b.getButtonText(), WidgetLookFrame::readText (b, "fontface", defaultFace),
                  textArea (b.getWidth(), b.getHeight()),
                  WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor), colour,
                  juce::Justification::centred);
        return;
    }

    const auto name = WidgetLookFrame::readText (b, "svgtype", {});

    // The power symbol is stored as path data, not as an SVG, so it is loaded and filled here
    // instead of going through the icon table below.
    if (name == "onoff")
    {
        juce::Path power;
        power.loadPathFromData (ZuIconData::onoffSvgData, sizeof (ZuIconData::onoffSvgData));
        const auto area = iconArea (b.getWidth(), b.getHeight(), true);

        // Without an area there is nothing to scale the path into.
        if (area.isEmpty())
            return;

        g.setColour (colour);
        // The true argument keeps the symbol's proportions, so in a wide button it is limited by
        // the height and centred.
        g.fillPath (power, power.getTransformToScaleToFit (area, true));
        return;
    }

    // The string is a lookup name that buttons give in "svgtype", so its spelling here must stay
    // the same as theirs.
    ButtonLookFrame::drawIconCaption (g, b, colour,
                                      { { "metoronome", ZuIconData::svgMetronome,
                                          sizeof (ZuIconData::svgMetronome) } });
}

/*
 * Paints a flat box with a text or icon caption for buttons that show a selection. The background
 * pass fills and frames the box from boxArea; the text pass hands over to the static
 * drawSelectorCaption, which takes the look and the on rule as arguments so that a second look can
 * share it.
 */
#include "gui/lookandfeel/ZuCLAF_DispFlatButton.h"

#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr auto defaultOutline = "0x00000000";
constexpr auto defaultFocus = "0xffcccccc";
constexpr auto defaultFace = "Medium";
constexpr float captionFitScale = 0.85f;   // squeeze a caption may take before its font shrinks
} // namespace

juce::Rectangle<int> ZuCLAF_DispFlatButton::boxArea (int w, int h)
{
    // A 40 x 20 button gives a box of 38 x 18 at (1, 1). Sizes stop at zero, so a tiny button
    // yields an empty box.
    return juce::Rectangle<int> (w, h).reduced (1);
}

void ZuCLAF_DispFlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                  const juce::Colour&, bool highlighted, bool)
{
    const auto box = boxArea (b.getWidth(), b.getHeight());

    // The rule here ignores the enabled state, so a disabled row still shows which button is
    // selected.
    g.setColour (ButtonLookFrame::bodyColour (b, ButtonLookFrame::OnWhen::toggled));
    g.fillRect (box);

    g.setColour (WidgetLookFrame::readColour (b, "outlinecolor", defaultOutline));
    g.drawRect (box, 1);

    if (b.isEnabled() && highlighted)
    {
        g.setColour (WidgetLookFrame::readColour (b, "focuscolor", defaultFocus));
        // The frame is drawn inwards from the same edge as the 1-pixel outline, so at 1.5 pixels
        // it covers the outline.
        g.drawRect (box.toFloat(), focusThickness);
    }
}

void ZuCLAF_DispFlatButton::drawSelectorCaption (juce::LookAndFeel& look, juce::Graphics& g,
                                                 juce::TextButton& b, ButtonLookFrame::OnWhen rule)
{
    const auto colour = ButtonLookFrame::captionColour (b, rule);

    if (ButtonLookFrame::hasIconCaption (b))
    {
        ButtonLookFrame::drawIconCaption (g, b, colour,
                                          { { "metoronome", ZuIconData::svgMetronome,
                                              sizeof (ZuIconData::svgMetronome) } });
        return;
    }

    const auto area = TextButtonShapes::captionArea (b.getWidth(), b.getHeight(), textInsetFactor);
    // A button 20 high has a text area of 20 - 2 x 2 = 16, so the default factor asks for 0.7 x 16
    // = 11.2 points.
    const auto font = ButtonLookFrame::captionFont (
        look, WidgetLookFrame::readText (b, "fontface", defaultFace), (float) area.getHeight(),
        WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor),
        ButtonLookFrame::HeightIs::pointHeight);

    // A selector's caption wider than its cell ("Osc1" in an octave row) takes a smaller font
    // before it is squeezed out of shape.
    ButtonLookFrame::drawCaption (g, b.getButtonText(), area,
                                  WidgetLookFrame::shrunkToFit (font, { b.getButtonText() }, (float) area.getWidth(), captionFitScale),
                                  colour);
}

void ZuCLAF_DispFlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawSelectorCaption (*this, g, b, ButtonLookFrame::OnWhen::toggledAndEnabled);
}

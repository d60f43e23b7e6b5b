/*
 * Paints a flat rectangular toggle in two passes, background and then caption, which both take
 * their area from bodyArea and so stay aligned. The work sits in two static routines that receive
 * the button, and for text the look as well, so that other looks can call them with their own
 * caption, default face or hover thickness.
 */
#include "gui/lookandfeel/ZuCLAF_FlatTextButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
constexpr auto defaultOutline = "0x00000000";
constexpr auto defaultFace = "Medium";
constexpr float outlineThickness = 1.0f;
} // namespace

// An 80 x 24 button has a body of 78 x 22 at (1, 1). Both drawing routines stop when this area is
// empty.
juce::Rectangle<float> ZuCLAF_FlatTextButton::bodyArea (int w, int h)
{
    return TextButtonShapes::inset (juce::Rectangle<int> (w, h).toFloat(), 1.0f, 1.0f);
}

juce::String ZuCLAF_FlatTextButton::onOffCaption (bool toggled)
{
    return toggled ? "ON" : "OFF";
}

juce::String ZuCLAF_FlatTextButton::captionFor (const juce::String& buttonText, bool toggled)
{
    // The comparison is case-sensitive: "onoff" becomes "ON" or "OFF", while "OnOff" is shown as
    // it stands.
    return buttonText == "onoff" ? onOffCaption (toggled) : buttonText;
}

void ZuCLAF_FlatTextButton::drawFlatTextBackground (juce::Graphics& g, juce::Button& b,
                                                    bool highlighted, float hover)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", defaultFill));

    // A body too small to hold a pixel shows nothing, not the stubs of its outline.
    const auto body = bodyArea (b.getWidth(), b.getHeight());

    if (body.isEmpty())
        return;

    g.setColour (ButtonLookFrame::bodyColour (b, ButtonLookFrame::OnWhen::toggled));
    g.fillRect (body);

    g.setColour (WidgetLookFrame::readColour (b, "outlinecolor", defaultOutline));
    g.drawRect (body, outlineThickness);

    // The hover outline comes last and lies inside the same rectangle, so at 1.5 pixels it covers
    // the whole 1-pixel outline when the on colour is opaque.
    if (b.isEnabled() && highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        g.drawRect (body, hover);
    }
}

void ZuCLAF_FlatTextButton::drawFlatTextCaption (juce::LookAndFeel& look, juce::Graphics& g,
                                                 juce::Button& b, const juce::String& caption,
                                                 const juce::String& face)
{
    const auto body = bodyArea (b.getWidth(), b.getHeight());

    if (body.isEmpty())
        return;

    // The face passed in is just a fallback for a button without "fontface". A body 22 high at the
    // default 0.7 asks for 15.4 points.
    const auto font = ButtonLookFrame::captionFont (
        look, WidgetLookFrame::readText (b, "fontface", face), body.getHeight(),
        WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor),
        ButtonLookFrame::HeightIs::pointHeight);

    ButtonLookFrame::drawCaption (g, caption, body.toNearestInt(), font,
                                  ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled));
}

void ZuCLAF_FlatTextButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                  const juce::Colour&, bool highlighted, bool)
{
    drawFlatTextBackground (g, b, highlighted, hoverThickness);
}

void ZuCLAF_FlatTextButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawFlatTextCaption (*this, g, b, captionFor (b.getButtonText(), b.getToggleState()), defaultFace);
}

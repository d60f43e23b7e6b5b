/*
 * Paints a button in two passes: the background pass lays down two colour layers, the joined body
 * and its outlines, and the caption pass puts the text on top. Both passes ask showsOn for the on
 * state, but the body also requires an enabled button. A disabled button that is toggled on
 * therefore has an off body under an on-coloured caption.
 */
#include "gui/lookandfeel/ZuCLAF_DirButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
const auto defaultFill = juce::Colours::black.toString();
const auto defaultOutline = juce::Colour().toString();
constexpr auto defaultLayer = "0x00ffffff";

bool showsOn (const juce::Button& b)
{
    return b.getToggleState() || b.isDown();
}
} // namespace

juce::Rectangle<int> ZuCLAF_DirButton::textArea (int w, int h)
{
    return TextButtonShapes::captionArea (w, h, textInsetFactor);
}

void ZuCLAF_DirButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                             bool highlighted, bool)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", defaultFill));
    g.fillAll (WidgetLookFrame::readColour (b, "bglayercolor", defaultLayer));

    // The body is a pixel smaller than the button each way, so a button 1 wide or high has none to
    // draw; the two layers above still cover it.
    if (b.getWidth() <= 1 || b.getHeight() <= 1)
        return;

    const auto path = TextButtonShapes::connectedBody (
        TextButtonShapes::halfPixelBody (b.getWidth(), b.getHeight()),
        WidgetLookFrame::readFloat (b, "curvefactor", defaultCornerSize), b.getConnectedEdgeFlags());
    const auto on = showsOn (b) && b.isEnabled();

    g.setColour (b.findColour (ButtonLookFrame::bodyColourId (on)));
    g.fillPath (path);

    g.setColour (WidgetLookFrame::readColour (b, "outlinecolor", defaultOutline));
    g.strokePath (path, juce::PathStrokeType (outlineThickness));

    // The ring follows the outline's path and is wider, 1.0 against 0.8, so it has to be stroked
    // last to cover it.
    if (b.isEnabled() && highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId).brighter (hoverBrightening));
        g.strokePath (path, juce::PathStrokeType (hoverThickness));
    }
}

void ZuCLAF_DirButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A disabled button keeps its caption, dimmed, so it still says what it does.
    const ButtonLookFrame::DimmedWhenDisabled dim (g, b);

    const auto area = textArea (b.getWidth(), b.getHeight());
    // The font scales from the inset box: a button 100 x 30 loses trunc (2.4) = 2 per side,
    // leaving 96 x 26, so 26 is passed on.
    const auto font = ButtonLookFrame::captionFont (
        *this, "Medium", (float) area.getHeight(),
        WidgetLookFrame::readFloatDirect (b, "fontsize", defaultFontFactor),
        ButtonLookFrame::HeightIs::fontHeight);

    ButtonLookFrame::drawCaption (g, b.getButtonText(), area, font,
                                  b.findColour (ButtonLookFrame::captionColourId (showsOn (b))));
}

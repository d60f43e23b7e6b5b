/*
 * Paints a button in two passes, body first and caption second, with the colours and fonts
 * resolved by the shared button helpers. The passes share no state: each reads the button's
 * properties and toggle state afresh. Hovering affects both, adding a ring to the body and
 * enlarging the caption.
 */
#include "gui/lookandfeel/ZuCLAF_VecCenterModeButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
constexpr auto defaultFace = "Medium";
constexpr float hoverThickness = 1.0f;
} // namespace

juce::Rectangle<int> ZuCLAF_VecCenterModeButton::textArea (int w, int h)
{
    return TextButtonShapes::captionArea (w, h, textInsetFactor);
}

float ZuCLAF_VecCenterModeButton::captionPointHeight (float textAreaHeight, float fontsize,
                                                      bool highlighted)
{
    // A text area 20 high at 0.7 gives 14 points, or 15.4 while hovered.
    return textAreaHeight * fontsize * (highlighted ? hoverGrowth : 1.0f);
}

void ZuCLAF_VecCenterModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                       const juce::Colour&, bool highlighted, bool)
{
    // Covers the whole bounds first, so the corners left free by the rounded body show this
    // colour.
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", defaultFill));

    // The connected-edge flags set on the button decide which corners stay square, so joined
    // buttons must have them set.
    const auto path = TextButtonShapes::connectedBody (
        TextButtonShapes::halfPixelBody (b.getWidth(), b.getHeight()), cornerSize,
        b.getConnectedEdgeFlags());

    g.setColour (ButtonLookFrame::bodyColour (b, ButtonLookFrame::OnWhen::toggledAndEnabled));
    g.fillPath (path);

    if (b.isEnabled() && highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        // The ring strokes the same path as the fill, so it follows the square and rounded corners
        // alike.
        g.strokePath (path, juce::PathStrokeType (hoverThickness));
    }
}

void ZuCLAF_VecCenterModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& b,
                                                 bool highlighted, bool)
{
    // A disabled button keeps its caption, dimmed, so it still says what it does.
    const ButtonLookFrame::DimmedWhenDisabled dim (g, b);

    // The area is fixed by the bounds; only the font grows under the mouse, so the caption has to
    // fit the same space.
    const auto area = textArea (b.getWidth(), b.getHeight());
    const auto pointHeight = captionPointHeight (
        (float) area.getHeight(), WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor),
        highlighted);
    const auto font = ButtonLookFrame::captionFont (*this,
                                                    WidgetLookFrame::readText (b, "fontface", defaultFace),
                                                    pointHeight, 1.0f,
                                                    ButtonLookFrame::HeightIs::pointHeight);

    ButtonLookFrame::drawCaption (g, b.getButtonText(), area, font,
                                  ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled));
}

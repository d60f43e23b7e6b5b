/*
 * Draws a button in two separate steps, background and caption. The background is handed to the
 * flat button's painter with a body rectangle worked out here. The caption is either an icon or
 * the button's text, both in one colour, and the text font is sized from the inset text area and
 * the hover flag.
 */
#include "gui/lookandfeel/ZuCLAF_AlertWndwButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr auto defaultFace = "Medium";
} // namespace

juce::Rectangle<float> ZuCLAF_AlertWndwButton::bodyArea (int w, int h)
{
    // The inset is done in whole numbers before the conversion, so the edges stay on whole pixels:
    // 80 x 24 gives (1, 1, 78, 22).
    return juce::Rectangle<int> (w, h).reduced (1).toFloat();
}

float ZuCLAF_AlertWndwButton::captionPointHeight (float textAreaHeight, float fontsize, bool highlighted)
{
    // A text area 20 high with fontsize 0.7 gives 14, or 15.4 while hovered.
    return textAreaHeight * fontsize * (highlighted ? hoverGrowth : 1.0f);
}

void ZuCLAF_AlertWndwButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                   const juce::Colour&, bool highlighted, bool)
{
    ZuCLAF_FlatButton::drawFlatBackground (g, b, bodyArea (b.getWidth(), b.getHeight()), highlighted);
}

void ZuCLAF_AlertWndwButton::drawButtonText (juce::Graphics& g, juce::TextButton& b,
                                             bool highlighted, bool)
{
    // A disabled button keeps its caption, dimmed, so it still says what it does.
    const ButtonLookFrame::DimmedWhenDisabled dim (g, b);

    const auto colour = ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled);

    // An icon takes the place of the text, so this branch returns before the font properties are
    // read.
    if (ButtonLookFrame::hasIconCaption (b))
    {
        ButtonLookFrame::drawIconCaption (g, b, colour,
                                          { { "metoronome", ZuIconData::svgMetronome,
                                              sizeof (ZuIconData::svgMetronome) } });
        return;
    }

    const auto area = TextButtonShapes::captionArea (b.getWidth(), b.getHeight(),
                                                     ZuCLAF_FlatButton::textInsetFactor);
    // Hovering enlarges the font but not the area, so a long caption has less room to spare while
    // hovered.
    const auto pointHeight = captionPointHeight (
        (float) area.getHeight(), WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor),
        highlighted);

    ButtonLookFrame::drawCaption (g, b.getButtonText(), area,
                                  ButtonLookFrame::captionFont (*this,
                                                                WidgetLookFrame::readText (b, "fontface", defaultFace),
                                                                pointHeight, 1.0f,
                                                                ButtonLookFrame::HeightIs::pointHeight),
                                  colour);
}

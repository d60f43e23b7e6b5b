/*
 * Paints a text button in the two passes JUCE makes, background and then caption. Both ask
 * ButtonLookFrame for their colour with the same toggled rule, so body and caption change
 * together; the pressed flag is ignored in both.
 */
#include "gui/lookandfeel/ZuCLAF_ModSelBtn.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

juce::Rectangle<float> ZuCLAF_ModSelBtn::bodyArea (int w, int h)
{
    return TextButtonShapes::halfPixelBody (w, h);
}

void ZuCLAF_ModSelBtn::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                             bool highlighted, bool)
{
    const auto body = bodyArea (b.getWidth(), b.getHeight());

    g.setColour (ButtonLookFrame::bodyColour (b, ButtonLookFrame::OnWhen::toggled));
    g.fillRoundedRectangle (body, cornerSize);

    if (highlighted)
    {
        // The outline reuses the body rectangle: with its half-pixel inset, a 1-pixel line centred
        // on that edge stays just within the button's bounds.
        g.setColour (juce::Colour (hoverColour));
        g.drawRoundedRectangle (body, cornerSize, 1.0f);
    }
}

void ZuCLAF_ModSelBtn::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawText (g, b.getButtonText(), WidgetLookFrame::readText (b, "fontface", "Medium"),
              b.getLocalBounds().toFloat(), WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor),
              ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled),
              juce::Justification::centred);
}

/*
 * The background hook fills a rounded box and adds a rim on hover, and the text hook leaves the
 * caption to ZuCLAF_PanelButton. Fill and rim use the same box.
 */
#include "gui/lookandfeel/ZuCLAF_MasterButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/ZuCLAF_PanelButton.h"

juce::Rectangle<float> ZuCLAF_MasterButton::boxArea (int w, int h)
{
    return TextButtonShapes::halfPixelBody (w, h);
}

void ZuCLAF_MasterButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                const juce::Colour&, bool highlighted, bool)
{
    const auto box = boxArea (b.getWidth(), b.getHeight());

    g.setColour (ButtonLookFrame::bodyColour (b, ButtonLookFrame::OnWhen::toggled));
    g.fillRoundedRectangle (box, cornerSize);

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId).withAlpha (1.0f));
        // The rim is centred on the box edge and reaches 0.75 pixels outwards, so its outermost
        // quarter pixel falls beyond the button's bounds.
        g.drawRoundedRectangle (box, cornerSize, hoverRim);
    }
}

void ZuCLAF_MasterButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    ZuCLAF_PanelButton::drawToggleCaption (*this, g, b, "SemiBold");
}

/*
 * Paints a text toggle in two passes, first a rounded body with its rim and then the caption. The
 * caption code is static and takes the look and the font face as arguments, so another look can
 * share it.
 */
#include "gui/lookandfeel/ZuCLAF_PanelButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

// Insets in whole pixels before converting: 40 x 20 becomes 38 x 18 at (1, 1).
juce::Rectangle<float> ZuCLAF_PanelButton::boxArea (int w, int h)
{
    return juce::Rectangle<int> (w, h).reduced (1).toFloat();
}

void ZuCLAF_PanelButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                               const juce::Colour&, bool highlighted, bool)
{
    const auto box = boxArea (b.getWidth(), b.getHeight());

    g.setColour (ButtonLookFrame::bodyColour (b, ButtonLookFrame::OnWhen::toggled));
    g.fillRoundedRectangle (box, cornerSize);

    // The rim is centred on the box edge, so the 1.5 hover rim reaches 0.75 outwards and stays
    // within the one-pixel margin.
    g.setColour (highlighted ? b.findColour (juce::TextButton::buttonOnColourId) : juce::Colours::black);
    g.drawRoundedRectangle (box, cornerSize, highlighted ? hoverRim : restingRim);
}

void ZuCLAF_PanelButton::drawToggleCaption (juce::LookAndFeel& look, juce::Graphics& g,
                                            juce::TextButton& b, const juce::String& face)
{
    const auto font = ButtonLookFrame::captionFont (
        look, face, (float) b.getHeight(), WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor),
        ButtonLookFrame::HeightIs::fontHeight);

    ButtonLookFrame::drawCaption (g, b.getButtonText(), b.getLocalBounds(), font,
                                  ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled));
}

void ZuCLAF_PanelButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    drawToggleCaption (*this, g, b, "Medium");
}

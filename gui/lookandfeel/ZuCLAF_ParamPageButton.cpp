/*
 * Paints a page tab in layers: ground, on fill, hover frame, then the caption. The fill needs an
 * enabled, toggled button, while the frame follows the highlight flag alone.
 */
#include "gui/lookandfeel/ZuCLAF_ParamPageButton.h"
#include "gui/lookandfeel/ButtonLookFrame.h"

#include "gui/lookandfeel/MidiFxButtonPainting.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_ParamPageButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                   bool highlighted, bool)
{
    MidiFxButtonPainting::fillBgColour (g, b);

    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    // A 60 x 20 tab gives 58 x 19 at (1, 0.5); the lower limit of zero keeps tiny tabs from
    // getting a negative size.
    const juce::Rectangle<float> area { 1.0f, 0.5f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 1.0f) };
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);

    if (b.isEnabled() && b.getToggleState())
    {
        g.setColour (highlighted ? onColour.darker (0.3f) : onColour);
        g.fillRect (area);
    }

    // Drawn after the fill, which covers the same area and would hide the frame.
    if (highlighted)
    {
        g.setColour (onColour.withAlpha (0.8f));
        g.drawRect (area, 0.8f);
    }
}

void ZuCLAF_ParamPageButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A disabled button keeps its caption, dimmed, so it still says what it does.
    const ButtonLookFrame::DimmedWhenDisabled dim (g, b);

    // Pressing lights the caption at once, though the fill waits for the toggle state.
    const auto lit = b.isDown() || b.getToggleState();
    // At height 24 the inset is 2.4, cut to 2, leaving 20 for the text and a point height of 19.6.
    const auto area = b.getLocalBounds().reduced ((int) (0.1f * (float) b.getHeight()));
    const auto font = WidgetLookFrame::fontWithPointHeight (*this, "Medium", 0.98f * (float) area.getHeight());
    WidgetLookFrame::drawFittedText (g, b.getButtonText(), area, font,
                                     b.findColour (lit ? juce::TextButton::textColourOnId
                                                       : juce::TextButton::textColourOffId),
                                     juce::Justification::centred, 0.3f);
}

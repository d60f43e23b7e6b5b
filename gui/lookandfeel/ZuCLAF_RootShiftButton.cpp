/*
 * Paints a flat toggle in two passes: JUCE calls drawButtonBackground first and drawButtonText
 * over it. The fill shows the on state only while the button is enabled, whereas the caption's
 * colour follows the toggle state alone.
 */
#include "gui/lookandfeel/ZuCLAF_RootShiftButton.h"
#include "gui/lookandfeel/ButtonLookFrame.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_RootShiftButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                   bool highlighted, bool)
{
    const auto enabled = b.isEnabled();
    g.fillAll (b.findColour (enabled && b.getToggleState() ? juce::TextButton::buttonOnColourId
                                                           : juce::TextButton::buttonColourId));

    if (enabled && highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        g.drawRect (b.getLocalBounds(), 1);
    }
}

void ZuCLAF_RootShiftButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A disabled button keeps its caption, dimmed, so it still says what it does.
    const ButtonLookFrame::DimmedWhenDisabled dim (g, b);

    auto colour = b.findColour (juce::TextButton::textColourOnId);
    if (! b.getToggleState())
    {
        colour = b.findColour (juce::TextButton::textColourOffId);
        if (b.isMouseOver())
            colour = colour.brighter (0.3f);
    }

    const auto font = WidgetLookFrame::font (*this, "SemiBold", fontFactor * (float) b.getHeight());
    // Skips text too small to draw; at a height of 24 the font is asked for at 9.84.
    if (font.getHeight() <= WidgetLookFrame::smallestFontHeight || b.getLocalBounds().isEmpty())
        return;

    g.setFont (font);
    g.setColour (colour);
    g.drawFittedText (b.getButtonText(), b.getLocalBounds(), juce::Justification::centred, 2, 0.3f);
}

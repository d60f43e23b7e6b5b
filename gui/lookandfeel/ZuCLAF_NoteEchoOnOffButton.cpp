/*
 * Paints a button as a plain cell whose fill or outline shows the toggle state; the look's text
 * pass is empty, so a caption would not appear.
 */
#include "gui/lookandfeel/ZuCLAF_NoteEchoOnOffButton.h"

#include "gui/lookandfeel/MidiFxButtonPainting.h"

void ZuCLAF_NoteEchoOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                       bool highlighted, bool)
{
    MidiFxButtonPainting::fillBgColour (g, b);

    const auto cell = b.getLocalBounds().reduced (1);
    const auto enabled = b.isEnabled();
    const auto hot = highlighted && enabled;
    const auto on = b.getToggleState();

    auto colour = b.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    // Both branches replace the alpha of the colour found, so a translucent button colour still
    // comes out opaque while enabled and at 0.2 when disabled.
    if (hot)
        colour = (on ? colour.darker (0.5f) : colour.brighter (0.7f)).withAlpha (1.0f);
    else
        colour = colour.withAlpha (enabled ? 1.0f : disabledAlpha);

    g.setColour (colour);
    if (on)
        g.fillRect (cell);
    else
        g.drawRect (cell, 1);
}

/*
 * Lays the three oscillator strips side by side over a cached background and draws a line in the
 * gap after the first and second. Attachments, resets and the popup state go to the strips in
 * turn, and a theme change hands each one the skin mode before it maps its colours.
 */
#include "gui/osc/Vantor_OscPanel.h"

Vantor_OscPanel::Vantor_OscPanel() : background (themeColour (2))
{
    background.setOpaque (true);
    background.setBufferedToImage (true);
    baseColor = themeColour (2);
    addAndMakeVisible (background);
    addAndMakeVisible (separatorDrawable);
    separatorDrawable.toBack();
    for (auto& strip : strips)
        addAndMakeVisible (strip);
    // Sent back last, the opaque background lies behind the separators; in the reverse order it
    // would hide them.
    background.toBack();
}

Vantor_OscPanel::~Vantor_OscPanel() = default;

void Vantor_OscPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    for (auto& strip : strips)
        strip.setAttachment (state);
}

void Vantor_OscPanel::initialize()
{
    for (auto& strip : strips)
        strip.initialize();
}

void Vantor_OscPanel::setPopupValDispState (bool on)
{
    for (auto& strip : strips)
        strip.setPopupValDispState (on);
}

void Vantor_OscPanel::colorMapping()
{
    baseColor = themeColour (2);
    background.setColour (themeColour (2));
    background.repaint();
    for (auto& strip : strips)
    {
        strip.skinMode = skinMode;
        strip.colorMapping();
    }
    updateDrawable();
    repaint();
}

void Vantor_OscPanel::resized()
{
    background.setBounds (getLocalBounds());
    const int Wi = juce::jmax (getWidth() - 2, 0);
    const int s = (int) (0.315f * (float) Wi);
    // Rounding remainders end up in the side margins: at width 1002, Wi is 1000, s 315, r 55, g 16
    // and m 11, so the strips start at 12, 343 and 674.
    const int r = Wi - 3 * s;
    const int g = (int) (0.3f * (float) r);
    const int m = (int) ((float) (r - 2 * g) * 0.5f);

    separators.clear();
    for (int k = 0; k < 3; ++k)
    {
        auto& strip = strips[(size_t) k];
        strip.setBounds (1 + m + k * (s + g), 1, s, juce::jmax (getHeight() - 2, 0));
        if (k < 2)
        {
            const float lineX = (float) strip.getRight() + 0.5f * (float) g;
            separators.addLineSegment ({ lineX, (float) strip.getY(), lineX, (float) strip.getBottom() - 1.0f }, 1.0f);
        }
    }
    updateDrawable();
}

void Vantor_OscPanel::updateDrawable()
{
    separatorDrawable.setPath (separators);
    separatorDrawable.setFill (themeColour (2).darker (0.3f));
}

/*
 * Builds one unit panel and binds it to the parameters during construction; each layout centres it
 * at about half the width, 396 of 800 pixels.
 */
#include "gui/modulation/Vantor_SahMainPanel.h"

Vantor_SahMainPanel::Vantor_SahMainPanel (juce::AudioProcessorValueTreeState& state, SahData& data)
    : unitPanel (data)
{
    addAndMakeVisible (unitPanel);
    unitPanel.setAttachment (state);
}

Vantor_SahMainPanel::~Vantor_SahMainPanel() = default;

void Vantor_SahMainPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    unitPanel.setBounds (juce::Rectangle<int> (juce::jmax (0, W - W / 2 - 4), juce::jmax (0, H - 4))
                             .withCentre (getLocalBounds().getCentre()));
}

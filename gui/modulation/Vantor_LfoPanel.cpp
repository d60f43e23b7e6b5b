/*
 * Builds both LFO units, binds them to the parameters and places them side by side.
 */
#include "gui/modulation/Vantor_LfoPanel.h"

Vantor_LfoPanel::Vantor_LfoPanel (juce::AudioProcessorValueTreeState& state, LfoData& data)
    : unit1 (0, data), unit2 (1, data)
{
    for (auto* unit : { &unit1, &unit2 })
    {
        addAndMakeVisible (*unit);
        unit->setAttachment (state);
    }
}

Vantor_LfoPanel::~Vantor_LfoPanel() = default;

void Vantor_LfoPanel::resized()
{
    const auto b = getLocalBounds();
    const int W = b.getWidth(), H = b.getHeight();
    // Example: at a width of 401, h is 200; unit1 gets 196 pixels from x 2 and unit2 197 from x
    // 202.
    const int h = juce::jmin (W, W / 2);
    unit1.setBounds (b.getX() + 2, b.getY() + 2, juce::jmax (0, h - 4), juce::jmax (0, H - 4));
    unit2.setBounds (b.getX() + h + 2, b.getY() + 2, juce::jmax (0, W - h - 4), juce::jmax (0, H - 4));
}

#pragma once

#include "gui/osc/OscTypeButton.h"

/** The edge waveform of a modulation-oscillator unit: saw, pulse or triangle, drawn as icons.
    It is the three-oscillator wave strip without the sine, so the owner hears changes through
    onWaveChanged and enables pulse width on pulseWave in the same way. */
class ModOscWaveButton : public OscTypeButton
{
public:
    ModOscWaveButton();
    ~ModOscWaveButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModOscWaveButton)
};

#pragma once

#include "gui/foundation/SelectorButtonStrip.h"

#include <functional>

/** The waveform of a three-oscillator unit: saw, pulse, triangle or sine, drawn as icons.
    Only the pulse wave has a width, so the unit that owns the strip hears every change through
    onWaveChanged (value 1 is the pulse) and enables its pulse-width control. */
class OscTypeButton : public SelectorButtonStrip
{
public:
    OscTypeButton();
    ~OscTypeButton() override;

    void colorMapping() override;

    std::function<void (int wave)> onWaveChanged;

    static constexpr int pulseWave = 1;

protected:
    /** A strip offering fewer waves shares the look, tooltip and wave reporting. */
    OscTypeButton (const juce::StringArray& names, float buttonShare);

    void selectedValueChanged (int value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscTypeButton)
};

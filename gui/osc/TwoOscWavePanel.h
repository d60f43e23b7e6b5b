#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"

/** The saw/pulse balance of one analogue oscillator: a horizontal wave-morph slider with two
    modulation slots. */
class TwoOscWavePanel : public ZuGuiBase
{
public:
    explicit TwoOscWavePanel (int index);
    ~TwoOscWavePanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&, int index);
    /** Saw only on the first oscillator, pulse only on the second. */
    void initialize();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void resized() override;

    ZuModulatableKnob knob { 2 };

private:
    const int index;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoOscWavePanel)
};

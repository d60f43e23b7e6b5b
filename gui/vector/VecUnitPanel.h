#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A vector unit's knob row: Tune, Fine, Pan and Vol, each with two modulation slots. Units 2
    and 4 show the row reversed so the two halves of the page mirror each other. */
class VecUnitPanel : public ZuGuiBase
{
public:
    VecUnitPanel();
    ~VecUnitPanel() override;

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool on) override;

    void setAttachment (juce::AudioProcessorValueTreeState&, int unitIndex);
    /** Tune 0, Fine 0, Pan centre, Vol full, every slot empty; the parameters follow. */
    void initialize();
    /** 0 shows the Tune value, 1 the Fine value in the unit's octave strip; others nothing. */
    void tuneFineValChanged (int which);

    static constexpr float knobShare = 0.23f, gapShare = 0.025f, marginShare = 0.06f;

    int unitIndex = 0;
    ZuModulatableKnob tuneKnob { 2 }, fineKnob { 2 }, panKnob { 2 }, volKnob { 2 };

private:
    std::array<ZuModulatableKnob*, 4> knobs() { return { &tuneKnob, &fineKnob, &panKnob, &volKnob }; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecUnitPanel)
};

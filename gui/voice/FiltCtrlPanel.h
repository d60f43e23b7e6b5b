#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_PnameNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

/** The continuous controls of one filter: cutoff (three modulation slots), resonance (two
    slots), drive and key tracking. Filter 1's strip has its cutoff on the left, filter 2's
    mirrors it. Turning cutoff or resonance tells the filter panel which filter moved. */
class FiltCtrlPanel : public ZuGuiBase
{
public:
    /** isFilter1: the strip of filter 1 (true) or filter 2 (false). */
    explicit FiltCtrlPanel (bool isFilter1);
    ~FiltCtrlPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** Tells the enclosing filter panel that this filter's controls moved. */
    void updateFiltDisp();
    /** Cutoff 1, resonance 0 with all their slots cleared, drive and key 0; parameters follow. */
    void initialize();

    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void resized() override;

    int filterIndex() const noexcept { return isFilter1 ? 0 : 1; }

    /** The cutoff knob's text: its frequency in whole hertz, 20 Hz at 0 to 22000 Hz at 1. */
    static juce::String cutoffText (double value);
    static juce::String resonanceText (double value);
    /** Drive and key: percent, rounded. */
    static juce::String percentText (double value);

private:
    void setUpSmallKnob (FxKnob& knob, const juce::String& name, const juce::String& tooltip);
    juce::Colour filterColour() const;

    juce::SharedResourcePointer<ZuCLAF_PnameNumbBox> numbBoxLook;
    const bool isFilter1;

public:
    ZuModulatableKnob cutoffKnob { 3 };
    ZuModulatableKnob resoKnob { 2 };
    FxKnob keyKnob, driveKnob;

private:
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltCtrlPanel)
};

#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/modulation/LFO_WaveformButton.h"
#include "gui/modulation/LfoDrawPramStates.h"
#include "gui/modulation/LfoWaveDispPanel.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatKnob.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_LabelNoBg.h"
#include "gui/lookandfeel/ZuCLAF_LfoButton.h"
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"
#include "gui/lookandfeel/ZuCLAF_VerSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

class LfoData;

/** The editor of one LFO (unit 0 or 1): power, waveform, rate and sync, phase, offset,
    retrigger delay and fade-in, level, trigger mode, the output switches, and the picture of
    the curve with its live phase markers. Every value lives in the host parameters. */
class Vantor_LfoUnitPanel : public ZuGuiBase
{
public:
    Vantor_LfoUnitPanel (int unitIndex, LfoData&);
    ~Vantor_LfoUnitPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);

    /** Delay, Fade In and "One Shot" are usable only with "Retrig" on. */
    void retrigButtonClicked();
    /** Power off disables everything but the power button and title; power on re-applies the retrigger rule. */
    void onoffStateChanged();

    LfoDrawPramStates getPramStatesForDrawPath() const;
    /** Schedules one curve redraw; a burst of changes gives one. */
    void startRedrawTimer();

    void timerCallback (int timerID) override;
    void resized() override;

    enum KnobIndex { rateKnob, phaseKnob, offsetKnob, delayKnob, fadeKnob, numKnobs };
    enum ToggleIndex { powerButton, bipolarButton, oneShotButton, retrigButton, phiButton, expButton, satButton, numToggles };

    const int unit;
    juce::Label title;
    LFO_WaveformButton waveSelector;
    LfoWaveDispPanel display;
    std::array<FxKnob, numKnobs> knobs;
    FxKnob levelSlider;
    std::array<MappableButton, numToggles> toggles;
    ZuComboBox trigSelector, syncSelector;

private:
    juce::SharedResourcePointer<ZuCLAF_FlatKnob> knobLook;
    juce::SharedResourcePointer<ZuCLAF_VerSlider> sliderLook;
    juce::SharedResourcePointer<ZuCLAF_LabelNoBg> labelLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<ZuCLAF_FlatButton> buttonLook;
    juce::SharedResourcePointer<ZuCLAF_LfoButton> lfoButtonLook;
    juce::SharedResourcePointer<ZuCLAF_OnOffButton> onOffLook;

    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_LfoUnitPanel)
};

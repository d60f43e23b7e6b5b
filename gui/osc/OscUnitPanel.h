#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/osc/OscOctButton.h"
#include "gui/osc/OscTypeButton.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"

/** One oscillator of the three-oscillator page: header box (power, title, phase, waveform,
    octave, read-outs), Tune and Fine, the pulse-width slider and the unison frame with the
    voice count, Detune and Width. Pulse width acts only on the pulse wave, the unison knobs
    only with more than one voice, and a switched-off strip dims and disables all of it.
    Message thread only. */
class OscUnitPanel : public ZuGuiBase
{
public:
    explicit OscUnitPanel (int index);
    ~OscUnitPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void initialize();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void resized() override;
    void updateDrawable();
    void tuneFineValChanged (int which);
    void unitOnOffIsChanged();
    void unisonVoiceIsChanged();
    void waveformIsChanged (int waveIndex);

    /** The selector's value as a wave index, -1 when it is negative. */
    int currentWave();

private:
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_NumbBox> numbBoxLook;
    juce::SharedResourcePointer<ZuCLAF_OnOffButton> onOffLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    const int index;
    juce::Rectangle<float> boxRect;

public:
    juce::Label title;
    OscTypeButton waveSelector;
    OscOctButton octaveRow;
    ZuModulatableKnob tuneKnob { 2 }, fineKnob { 2 }, pwKnob { 2 }, detuneKnob { 2 }, widthKnob { 2 };
    juce::Label unisonCaption;
    ZuComboBox voiceBox;
    juce::TextButton powerButton;
    juce::Label tuneReadout, fineReadout, phaseCaption;
    FxKnob phaseBox;

private:
    juce::Path unisonFrame;
    juce::DrawablePath headerFill, headerOutline, unisonFill, unisonOutline;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> voiceAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> phaseAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscUnitPanel)
};

#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuSah_WaveDispPanel.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatKnob.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_LabelNoBg.h"
#include "gui/lookandfeel/ZuCLAF_ModeButton2.h"
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"
#include "gui/lookandfeel/ZuCLAF_VerSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SahData;

/** The sample-and-hold unit's controls and live display. Every value lives in the host
    parameters; the source selector is bound but given no room, so it is never seen. */
class Vantor_SahPanel : public ZuGuiBase
{
public:
    explicit Vantor_SahPanel (SahData&);
    ~Vantor_SahPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    /** Delay, Fade In and "One Shot" are usable only with "Retrig" on. */
    void retrigButtonClicked();
    /** Power off disables every control but the power button, labels and source, and hides "Mode". */
    void onoffStateChanged();
    void resized() override;

    enum KnobIndex { rateKnob, offsetKnob, smoothKnob, delayKnob, fadeKnob, numKnobs };
    enum ToggleIndex { powerButton, bipolarButton, oneShotButton, retrigButton, modeButton, numToggles };

    juce::Label title, sourceLabel;
    ZuSah_WaveDispPanel display;
    std::array<FxKnob, numKnobs> knobs;
    FxKnob levelSlider;
    std::array<MappableButton, numToggles> toggles;
    ZuComboBox trigSelector, syncSelector, sourceSelector;

private:
    juce::SharedResourcePointer<ZuCLAF_FlatKnob> knobLook;
    juce::SharedResourcePointer<ZuCLAF_VerSlider> sliderLook;
    juce::SharedResourcePointer<ZuCLAF_LabelNoBg> labelLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<ZuCLAF_FlatButton> buttonLook;
    juce::SharedResourcePointer<ZuCLAF_ModeButton2> modeLook;
    juce::SharedResourcePointer<ZuCLAF_OnOffButton> onOffLook;

    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_SahPanel)
};

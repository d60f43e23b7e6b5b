#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/voice/Vantor_MasterTranspFinePanel.h"
#include "gui/voice/Vantor_VoicePanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Knob2.h"
#include "gui/lookandfeel/ZuCLAF_MasterButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The master section: output volume, limiter and boost toggles, and below them the transpose
    and voice boxes. The amp section and the keyboard area each hold one, bound to the same
    parameters. */
class Vantor_MasterPanel : public ZuGuiBase
{
public:
    Vantor_MasterPanel ();
    ~Vantor_MasterPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    /** Writes the defaults of volume, transpose, fine, voice mode and count; the limiter and
        boost keep their settings. */
    void initialize();
    void setPopupValDispState (bool on) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    /** The volume as a signed level, -100 to +100: "-100", "0", "+37". */
    static juce::String volumeText (double value);

    FxKnob volumeKnob;
    MappableButton limitButton, boostButton;
    Vantor_MasterTranspFinePanel transpPanel;
    Vantor_VoicePanel voicePanel;

private:
    juce::SharedResourcePointer<ZuCLAF_Knob2> knobLook;
    juce::SharedResourcePointer<ZuCLAF_MasterButton> buttonLook;
    juce::Path buttonBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> volumeAttachment;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MasterPanel)
};

#pragma once

#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_LabelNoBg.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Voice mode ("Poly", "Mono", "Legato") and the number of voices (2 to 16). The count only
    matters while the synth plays polyphonically, so mono and legato hide it. */
class Vantor_VoicePanel : public ZuGuiBase
{
public:
    Vantor_VoicePanel();
    ~Vantor_VoicePanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    ZuComboBox modeBox { "Sets the voice mode" };
    ZuComboBox countBox { "Sets the max number(16) of voices" };

    static constexpr int polyIndex = 0, defaultCountIndex = 6;

private:
    juce::SharedResourcePointer<ZuCLAF_LabelNoBg> labelLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    juce::Label modeLabel, countLabel;
    juce::Path boxPath;
    juce::Colour boxColour, outlineColour { juce::Colours::black };
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_VoicePanel)
};

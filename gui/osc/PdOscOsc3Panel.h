#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/osc/OscOctButton2.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The sub oscillator of the PD page, stacked in the middle column: waveform, octave and
    master oscillator. It has no power control of its own. */
class PdOscOsc3Panel : public ZuGuiBase
{
public:
    PdOscOsc3Panel();
    ~PdOscOsc3Panel() override;

    void resized() override;
    void colorMapping() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    /** Triangle, octave selector value 1, no master. */
    void initialize();
    void updateDrawable();

private:
    void setUpLabel (juce::Label&, const juce::String& text);

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton> choiceLook;

public:
    juce::Label title, octaveLabel, masterLabel;
    MappableButton waveButton;
    OscOctButton2 octave, master;
    juce::Rectangle<float> frameRect;
    juce::Path framePath;
    juce::DrawableComposite bgLayer;
    juce::DrawablePath frameFill, frameOutline;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdOscOsc3Panel)
};

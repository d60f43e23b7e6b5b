#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/osc/OscOctButton2.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The sub oscillator of the Pluck page, one row across the bottom: waveform, octave and
    master oscillator. It has no power control of its own. */
class PlkOscSubPanel : public ZuGuiBase
{
public:
    PlkOscSubPanel();
    ~PlkOscSubPanel() override;

    void resized() override;
    void colorMapping() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    /** Triangle, octave selector value 2, no master. The page's "Initialize" does not call it. */
    void initialize();
    void updateDrawable();

private:
    void setUpLabel (juce::Label&, const juce::String& text, float fontSize);

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton> choiceLook;

public:
    juce::Label title;
    MappableButton waveButton;
    juce::Label octaveLabel;
    OscOctButton2 octave;
    juce::Label masterLabel;
    OscOctButton2 master;
    juce::Rectangle<float> subFrame;
    juce::DrawableComposite bgLayer;
    juce::DrawablePath frameFill, frameOutline;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlkOscSubPanel)
};

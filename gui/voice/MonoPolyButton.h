#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton2.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Whether one constant modulation source runs per voice or once for all: a caption above a
    two-state switch, "Mono" while its on/off parameter is 0 and "Poly" while it is 1. */
class MonoPolyButton : public ZuGuiBase
{
public:
    MonoPolyButton();
    ~MonoPolyButton() override;

    /** Captions the switch with labelText and binds it to paramId, replacing an earlier binding. */
    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, const juce::String& labelText);
    void colorMapping() override;
    void resized() override;

    juce::Label& getLabel() noexcept { return label; }
    juce::TextButton& getSwitch() noexcept { return toggle; }

private:
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton2> switchLook;
    juce::Label label;
    juce::TextButton toggle;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonoPolyButton)
};

#pragma once

#include "gui/lookandfeel/ZuCLAF_ParamPageButton.h"
#include "gui/midifx/arp/ArpChoiceSelector.h"

/** Which of the five step-value lanes an arpeggiator layer shows. Follows its parameter at the
    next turn of the message loop rather than after a pause. */
class ParamPageButton : public ArpChoiceSelector
{
public:
    ParamPageButton();
    ~ParamPageButton() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String paramId) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

protected:
    void scheduleFollow() override;

public:
    void handleAsyncUpdate() override;

private:

    juce::SharedResourcePointer<ZuCLAF_ParamPageButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamPageButton)
};

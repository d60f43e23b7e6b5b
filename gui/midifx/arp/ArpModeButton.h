#pragma once

#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/midifx/arp/ArpChoiceSelector.h"

/** Pattern mode of an arpeggiator layer: "Mode1" plays a pattern over the held notes, "Mode2"
    the note grid. */
class ArpModeButton : public ArpChoiceSelector
{
public:
    explicit ArpModeButton (int unitIndex);
    ~ArpModeButton() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String paramId) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

private:
    juce::SharedResourcePointer<ZuCLAF_FlatButton> look;
    const int unitIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpModeButton)
};

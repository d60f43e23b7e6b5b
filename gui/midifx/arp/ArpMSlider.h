#pragma once

#include "gui/lookandfeel/ZuCLAF_ArpMSlider.h"
#include "gui/midifx/arp/ArpStepSliderRow.h"

/** One per-step value lane of an arpeggiator layer ("Vel", "Gate", "Oct", "Prob" or "Mod").
    The "Vel" lane lays its own step columns out; the page copies them into every other lane
    so all steps of a layer line up. */
class ArpMSlider : public ArpStepSliderRow
{
public:
    ArpMSlider (int unitIndex, bool selfLayout);
    ~ArpMSlider() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state, juce::String prefix, juce::String laneName, float resetValue);
    void updateFxStateFromVt (const juce::ValueTree& tree, juce::String prefix, float offset);
    void initialize();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

private:
    juce::SharedResourcePointer<ZuCLAF_ArpMSlider> look;
    const int unitIndex;
    const bool selfLayout;
    float resetValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpMSlider)
};

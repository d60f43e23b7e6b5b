#pragma once

#include "gui/lookandfeel/ZuCLAF_TuneMSlider.h"
#include "gui/midifx/arp/ArpStepSliderRow.h"

/** The pitch lane of arpeggiator mode 1: per step a transposition of -12..+12 semitones,
    stored as 0..24 with 12 meaning none. It takes its step columns from a sibling lane so its
    steps line up with the rest of the layer. */
class Mode1MSlider : public ArpStepSliderRow
{
public:
    explicit Mode1MSlider (int layerIndex);
    ~Mode1MSlider() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state, juce::String prefix);
    /** Restores "fx_arpunit<unit>_pitch<k>" (stored as semitones) where present. */
    void updateFxStateFromVt (const juce::ValueTree& tree, int unit);
    void initialize();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

    static constexpr double noTransposition = 12.0;

private:
    juce::SharedResourcePointer<ZuCLAF_TuneMSlider> look;
    const int layerIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mode1MSlider)
};

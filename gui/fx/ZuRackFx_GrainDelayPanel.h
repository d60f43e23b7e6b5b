#pragma once

#include "gui/fx/ZuRackFx_DelayPanel.h"

class FxGrainDelayData;

/** The grain delay's unit panel (type 13): the delay's controls in the main box and, in a box
    headed "Grain Shifter" beside it, the grains' tune, fine tune, length and random pitch. The
    header image shows only the delay time and offset, so the grain controls never rebuild it. */
class ZuRackFx_GrainDelayPanel : public ZuRackFx_DelayPanel
{
public:
    explicit ZuRackFx_GrainDelayPanel (FxGrainDelayData& model);
    ~ZuRackFx_GrainDelayPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff() override;
    void paint (juce::Graphics&) override;
    void colorMapping() override;
    void initialize() override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;

    juce::Rectangle<int> shifterLabelArea;
    ZuModulatableNumbBox2 tuneBox { "Tune", true, 0.25f }, fineBox { "Fine", true, 0.25f },
                          grainLenBox { "Grain Len", true, 0.25f }, pitchRndBox { "Pitch Rnd", true, 0.25f };

private:
    std::array<ZuModulatableNumbBox2*, 4> shifterBoxes() { return { &tuneBox, &fineBox, &grainLenBox, &pitchRndBox }; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GrainDelayPanel)
};

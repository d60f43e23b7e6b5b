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

    static constexpr double widthFactor = (double) 1.56889f;
    // Body proportions: the main box keeps the simple delay's rows, the shifter box takes 39.5 %.
    static constexpr float shifterShare = 0.395f, shifterGap = 0.03f, gridPad = 0.07f, tuneShare = 0.48f, headingShare = 0.3f;
    static constexpr float headingFont = 1.05f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GrainDelayPanel)
};

/*
 * Adds the chorus's four boxes and their layout to a base class that shows the header, supplying
 * the header's text through headerValueText.
 */
#pragma once

#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/RackFxModHeaderPanel.h"

class FxChorusData;

/** The chorus's unit panel (type 20): the LFO rate in a header image over two rows of two boxes
    (rate and depth, left/right mix and dry/wet mix). */
class ZuRackFx_ChorusPanel : public RackFxModHeaderPanel
{
public:
    explicit ZuRackFx_ChorusPanel (FxChorusData& model);
    ~ZuRackFx_ChorusPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;

    ZuModulatableNumbBox2 rateBox { "Rate", true, 0.25f }, depthBox { "Depth", true, 0.25f },
                          lrMixBox { "L-R Mix", true, 0.25f }, mixBox { "Mix", true, 0.25f };
    /* Background of the box rows; empty while the unit is minimised. */
    juce::Path ctrlAreaPath;

private:
    juce::String headerValueText() override;
    /* The order is also the order of placement in the grid, so swapping entries moves boxes on
       screen. */
    std::array<ZuModulatableNumbBox2*, 4> boxes() { return { &rateBox, &depthBox, &lrMixBox, &mixBox }; }

    /* Not owned: the model has to outlive the panel. */
    FxChorusData& fxData;

    static constexpr double widthFactor = 0.742222;
    /* Passed to requestHeader, one value for each cause; a resize uses the largest, 100. */
    static constexpr int builtMs = 40, rateChangeMs = 10, powerChangeMs = 10, colourChangeMs = 30, resizeMs = 100;
    static constexpr float padXShare = 0.035f, padYShare = 0.022f, ctrlShare = 0.69f, imgGapShare = 0.08f, colShare = 0.435f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ChorusPanel)
};

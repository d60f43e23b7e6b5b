#pragma once

#include "gui/fx/RackFxSpreadPanel.h"

class FxFlangerData;

/** The flanger's unit panel (type 21): the LFO rate in a header image with the stereo spread as a
    bar under it, over two rows of three boxes. A resize redraws the image at once with a
    placeholder; the rate returns with the next rate, power, colour or visibility change. */
class ZuRackFx_FlangerPanel : public RackFxSpreadPanel
{
public:
    explicit ZuRackFx_FlangerPanel (FxFlangerData& model);
    ~ZuRackFx_FlangerPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void resized() override;
    void visibilityChanged() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;

    ZuModulatableNumbBox2 rateBox { "Mod Rate", true, 0.25f }, depthBox { "Mod Depth", true, 0.25f },
                          offsetBox { "Mod Offset", true, 0.25f }, fbBox { "FB", true, 0.25f },
                          stereoBox { "Stereo", true, 0.25f }, mixBox { "Mix", true, 0.25f };

private:
    juce::String headerValueText() override;
    std::array<ZuModulatableNumbBox2*, 6> boxes() override
    {
        return { &rateBox, &depthBox, &offsetBox, &fbBox, &stereoBox, &mixBox };
    }

    FxFlangerData& fxData;

    static constexpr double widthFactor = 1.02667;
    static constexpr int rateChangeMs = 10, shownMs = 100;
    static constexpr RackFxSpreadPanel::Shares unitShares { 0.029f, 0.022f, 0.67f, 0.2f, 0.23f, 0.05f, 0.29f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FlangerPanel)
};

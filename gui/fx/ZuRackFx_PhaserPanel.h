#pragma once

#include "gui/fx/RackFxSpreadPanel.h"

class FxPhaserData;

/** The phaser's unit panel (type 22): the LFO rate in a header image with the stereo spread as a
    bar under it, over two rows of three boxes. The phaser's waveform has no control here and keeps
    its value. */
class ZuRackFx_PhaserPanel : public RackFxSpreadPanel
{
public:
    explicit ZuRackFx_PhaserPanel (FxPhaserData& model);
    ~ZuRackFx_PhaserPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void resized() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;

    ZuModulatableNumbBox2 rateBox { "Rate", true, 0.25f }, centerBox { "Center", true, 0.25f },
                          depthBox { "ModDep", true, 0.25f }, fbBox { "Feedback", true, 0.25f },
                          stereoBox { "Stereo", true, 0.25f }, mixBox { "Mix", true, 0.25f };

private:
    juce::String headerValueText() override;
    std::array<ZuModulatableNumbBox2*, 6> boxes() override
    {
        return { &rateBox, &centerBox, &depthBox, &fbBox, &stereoBox, &mixBox };
    }

    FxPhaserData& fxData;

    static constexpr double widthFactor = 1.02667;
    static constexpr int builtMs = 40, rateChangeMs = 10, resizeMs = 100;
    static constexpr RackFxSpreadPanel::Shares unitShares { 0.023f, 0.022f, 0.665f, 0.2f, 0.23f, 0.05f, 0.29f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_PhaserPanel)
};

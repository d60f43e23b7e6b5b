#pragma once

#include "gui/fx/RackFxColumnPanel.h"

class FxUtilData;

/** The utility's unit panel (type 33): gain, pan and width boxes in one column, no header image. */
class ZuRackFx_UtilityPanel : public RackFxColumnPanel
{
public:
    explicit ZuRackFx_UtilityPanel (FxUtilData& model);
    ~ZuRackFx_UtilityPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    void initialize() override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;

    ZuModulatableNumbBox2 gainBox { "Gain", true, 0.25f }, panBox { "Pan", true, 0.25f }, widthBox { "Width", true, 0.25f };

private:
    std::array<ZuModulatableNumbBox2*, 3> boxes() override { return { &gainBox, &panBox, &widthBox }; }

    static constexpr double widthFactor = 0.484444;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_UtilityPanel)
};

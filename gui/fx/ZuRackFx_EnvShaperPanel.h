#pragma once

#include "gui/fx/RackFxColumnPanel.h"

class FxEnvShaperData;

/** The envelope shaper's unit panel (type 31): attack and sustain emphasis and dry/wet in one
    column, every bar growing from the middle; no header image and no display. */
class ZuRackFx_EnvShaperPanel : public RackFxColumnPanel
{
public:
    explicit ZuRackFx_EnvShaperPanel (FxEnvShaperData& model);
    ~ZuRackFx_EnvShaperPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    void initialize() override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;

    ZuModulatableNumbBox2 attackBox { "Attack", true, 0.25f }, sustainBox { "Sustain", true, 0.25f },
                          mixBox { "Dry/Wet", true, 0.25f };

private:
    std::array<ZuModulatableNumbBox2*, 3> boxes() override { return { &attackBox, &sustainBox, &mixBox }; }

    static constexpr double widthFactor = (double) 0.484444f;
    static constexpr float emphasisDefault = 0.5f, mixDefault = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_EnvShaperPanel)
};

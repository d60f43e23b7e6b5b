#pragma once

#include "gui/fx/DynamicsDispPanel.h"

class FxGateData;
class ZuRackFx_GatePanel;

/** The noise gate's live display: -60 .. 0 dB on both axes, the curve falling below the
    threshold by the ratio (straight down near the top ratio), the detector level as a dot on it
    and the gain reduction as a bar growing down from the top of its frame. The level follows
    each tick's loudest block without decay and reads as silence below about -86 dB. */
class GateDispPanel : public DynamicsDispPanel
{
public:
    GateDispPanel (ZuRackFx_GatePanel& owner, FxGateData& model, juce::Colour first, juce::Colour accent);

    static constexpr float silenceLevel = 4.950495e-5f;
    /** Ratios above this draw the closed part of the curve vertically. */
    static constexpr double verticalRatio = 9.9;

    /** The slope factor of the curve below the knee. */
    float belowKneeSlope() const noexcept;

protected:
    float nextLevel (float m, float current) const noexcept override;
    void drawBackground (juce::Graphics&) override;
    void drawItems (juce::Graphics&) override;
    float kneePosition() const noexcept override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GateDispPanel)
};

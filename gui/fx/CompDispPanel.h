#pragma once

#include "gui/fx/DynamicsDispPanel.h"

class FxCompData;
class ZuRackFx_CompPanel;

/** The compressor's live display: -60 .. +6 dB on both axes, the curve bending at the threshold
    by the ratio, the input level as a dot on it, and the gain reduction as a bar that grows down
    from a line below the top of its frame. The level jumps up to a louder block and falls by
    0.9 / 0.1 towards a quieter one, down to silence below 5e-5. */
class CompDispPanel : public DynamicsDispPanel
{
public:
    CompDispPanel (ZuRackFx_CompPanel& owner, FxCompData& model, juce::Colour first, juce::Colour accent);

    /** The bar's full extent, in the picture's pixels. */
    juce::Rectangle<float> getBarArea() const noexcept { return barArea; }

    static constexpr float silenceLevel = 5e-5f;

protected:
    float nextLevel (float m, float current) const noexcept override;
    void drawBackground (juce::Graphics&) override;
    void drawItems (juce::Graphics&) override;
    void layOutExtras() override;
    float kneePosition() const noexcept override;

private:
    juce::Rectangle<float> barArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompDispPanel)
};

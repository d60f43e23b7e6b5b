#pragma once

#include "fx/FxUtilData.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Utility (type 33): stereo width by mid/side, then pan and gain, on the rack's stereo
    output. At its defaults it leaves the image as it is and the level at 0.7071 x 1.39. */
class ZuRackFx_UtilityEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_UtilityEngine (FxUtilData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Nothing to clear: the unit keeps no signal memory. */
    void reset() override {}

    /** Block-modulated targets of the two gains and the width. */
    void updateParams (juce::dsp::AudioBlock<float>& modView, bool& flag, int numSamples) noexcept;

    /** Gain factor for the control 0..1: -12 dB .. +12 dB through the 128-point curve. */
    float gainCurve (float x) const noexcept        { return gainTable.processSample (x); }
    /** Square root through the 128-point curve (pan law). */
    float sqrtCurve (float x) const noexcept        { return sqrtTable.processSample (x); }

    float getLeftTarget() const noexcept            { return leftSm.getTargetValue(); }
    float getRightTarget() const noexcept           { return rightSm.getTargetValue(); }
    float getWidthTarget() const noexcept           { return widthSm.getTargetValue(); }

    static constexpr float outputFactor = 1.39f;    // fixed make-up after the pan law

private:
    FxUtilData& data;
    juce::dsp::LookupTableTransform<float> gainTable;   // 10^((24x - 12) / 20) over 0..1
    juce::dsp::LookupTableTransform<float> sqrtTable;   // sqrt (x) over 0..1
    Smoother leftSm, rightSm;                           // per-sample, 10 ms
    Smoother widthSm;                                   // 0..2, one step per block, 1 ms of steps
    double widthRampTime = 0.001;                       // s

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_UtilityEngine)
};

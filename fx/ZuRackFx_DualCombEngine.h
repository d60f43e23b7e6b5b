#pragma once

#include "dsp/ZuDynSmoother.h"
#include "fx/FxDualCombData.h"
#include "fx/FxOnePole.h"
#include "fx/FxRingLine.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Audio-effect unit of type 19: two delay units in one stereo feedback loop.

    Unit 1 is a feedback comb whose output is saturated (tanh) and band-limited (120 Hz
    high-pass, 13 kHz low-pass, capped below Nyquist); unit 2 is a Schroeder all-pass whose
    coefficient follows the tone control; the all-pass output returns with the input into
    unit 1. Each unit's time runs 1 .. 35 ms, or 1 .. 300 ms with its long switch, takes a
    squared per-sample modulation and glides through a slow two-stage smoother. Cross feedback
    feeds each channel's loop from the other channel and spreads the right channel's times. */
class ZuRackFx_DualCombEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_DualCombEngine (FxDualCombData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;
    void clearDelayLineBuf() override       { reset(); }

    /** Base delay time in seconds for a normalised value 0..1: 1 ms + (Tmax - 1 ms) (20^v - 1) / 19
        (a [4/4] rational exponential), Tmax 35 ms or, long, 300 ms. */
    static float baseTime (float v, bool isLong) noexcept;
    /** All-pass coefficient for a tone value and its modulation offset: 0.01 .. 0.9. */
    static float toneCoef (float value, float modOffset) noexcept;

    /** Once per block: modulated, clamped and mapped parameters become ramp targets (the flag
        reports a wet target other than 1; nothing reads it). */
    void updateParams (juce::dsp::AudioBlock<float>& modBlock, bool& wetNotUnity, int numSamples) noexcept;
    /** The wet path in place over numSamples samples of the block (input in, wet signal out). */
    void processDCB (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;

private:
    /** One delay unit: a ring per channel and the cached split of its delay time. */
    struct DelayUnit
    {
        float lineRate = 1000.0f;       // max (fs, 1000), Hz
        FxRingLine line[2];
        float tapState[2] {};           // allpass interpolator state per channel
        float tapTime[2] { -1.0f, -1.0f };  // time (s) the cached split belongs to
        int tapInt[2] {};               // whole samples of the cached split
        float tapCoef[2] {};            // 1 - fraction of the cached split

        float read (int c, float seconds) noexcept;
        void clear() noexcept;
    };

    void restoreInitialState() noexcept;
    void fillTimeRow (int unit, float* row, const FxModParam& p, bool isLong, int numSamples) noexcept;

    FxDualCombData& data;

    float loopSum[2] {};            // input + all-pass output, written into unit 1 next sample
    float allpassNode[2] {};        // all-pass node, written into unit 2 next sample
    float unitDelay[2] {};          // current times of unit 1 and unit 2, seconds
    bool crossFeedback = false;
    Smoother feedbackRamp, toneRamp, dryRamp, wetRamp;
    DelayUnit unit1, unit2;
    static constexpr float timeRanges[4] { 0.001f, 0.035f, 0.001f, 0.3f };  // short min/max, long min/max (s)
    FxOnePole lpSection, hpSection;     // feedback band: 120 Hz .. 13 kHz
    zu::zudsp::ZuDynSmoother<double> timeSmoother;  // double: a float state stalls ~0.07 % short of a target at this slow rate

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_DualCombEngine)
};

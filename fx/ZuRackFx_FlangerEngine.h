#pragma once

#include "dsp/ZuSsePhasor.h"
#include "fx/FxFlangerData.h"
#include "fx/FxOnePole.h"
#include "fx/FxRingLine.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Audio-effect unit of type 21: a stereo flanger.

    One short line per channel, read 20 .. 180 samples plus a base delay of up to 1.7 ms
    behind the input, the read swept by a shared LFO whose right-channel phase leads by the
    stereo amount. The feedback is saturated (tanh), high-passed at 180 Hz and low-passed at
    12 kHz (capped below Nyquist) before it joins the next input; its magnitude never falls
    below 0.1. The wet path is 0.707 mix, the dry path 1 - mix. */
class ZuRackFx_FlangerEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_FlangerEngine (FxFlangerData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;
    void clearDelayLineBuf() override       { reset(); }

    /** LFO rate in Hz for a smoothed rate 0..1: 0.05 + 19.95 (128^m - 1) / 127. */
    static float rateToHz (float m) noexcept;
    /** Feedback gain for a feedback value: sign (v) (0.1 + 0.85 |v|^0.7), |v| below 1. */
    static float feedbackGain (float v) noexcept;
    /** The feedback path's saturation. */
    static float softLimit (float x) noexcept       { return std::tanh (x); }

    /** Once per block: modulated, clamped and mapped parameters become ramp targets (the flag
        reports a wet target other than 1; nothing reads it). */
    void updateParams (juce::dsp::AudioBlock<float>& modBlock, bool& unused, int numSamples) noexcept;
    /** The wet path in place over numSamples samples of the block (input in, wet signal out). */
    void processFlanger (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;

    static constexpr float sweepSamples = 160.0f;   // sweep span at full depth, samples
    static constexpr float minDelaySamples = 20.0f; // read offset below the base delay, samples

private:
    void restoreInitialState() noexcept;

    FxFlangerData& data;

    double rampTime = 0.001;        // parameter ramp length, seconds
    float srRatio = 1.0f;           // fs / 44100
    float delayScale = 0.0f;        // 0.0017 fs: base-delay samples per unit
    FxRingLine line[2];
    float tapState[2] {};           // allpass interpolator state per channel
    Smoother rateRamp, depthRamp, delayRamp, feedbackRamp, stereoRamp, wetRamp, dryRamp;
    juce::dsp::LookupTableTransform<float> sweepShape;  // (1 - 2 |p - 0.5|)^1.9
    ZuSsePhasor<float> lfoPhasor;
    FxOnePole lowCut, highCut;      // 180 Hz (its complement is the high-pass) and 12 kHz
    float feedbackValue[2] {};      // per channel, joins the next input sample

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FlangerEngine)
};

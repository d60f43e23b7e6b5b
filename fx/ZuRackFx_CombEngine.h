#pragma once

#include "dsp/ZuSsePhasor.h"
#include "fx/FxCombData.h"
#include "fx/FxOnePole.h"
#include "fx/FxRingLine.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Audio-effect unit of type 18: a stereo feedback comb whose delay is swept by an LFO.

    A base delay of 0.3 .. 15 ms is pushed upward by a one-sided, raised-triangle LFO of up
    to 49.5 ms. The recirculated signal is saturated (tanh) and band-limited (180 Hz high-pass,
    10 kHz low-pass) before it re-enters the line; its sign follows the feedback parameter,
    whose magnitude never falls below 0.3. Dry and wet mix by a square-root law. */
class ZuRackFx_CombEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_CombEngine (FxCombData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;
    void clearDelayLineBuf() override       { reset(); }

    /** LFO rate in Hz for a normalised rate 0..1: 0.05 + 19.95 (32^x - 1) / 31. */
    static float rateToHz (float x) noexcept;
    /** Feedback gain for a feedback value -1..1: sign (v) (0.3 + 0.7 |v|^(1/4)), within -1..1. */
    static float feedbackGain (float v) noexcept;

    /** Once per block: modulated, clamped and mapped parameters become ramp targets (the flag
        reports a wet target other than 1; nothing reads it). */
    void updateParams (juce::dsp::AudioBlock<float>& modBlock, bool& wetNotUnity, int numSamples) noexcept;
    /** The wet path in place over numSamples samples of the block (input in, wet signal out). */
    void processComb (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;

private:
    void restoreInitialState() noexcept;

    FxCombData& data;

    float sampleRate = 44100.0f;    // rate of the last prepare, Hz
    float lfoScale = 0.0f;          // 0.05 fs: delay samples per unit of shaped LFO
    float delayScale = 0.0f;        // 0.03 fs: delay samples per unit of mapped delay
    Smoother rateRamp, depthRamp, delayRamp, feedbackRamp, stereoRamp, dryRamp, wetRamp;
    juce::dsp::LookupTableTransform<float> lfoShape;    // raised triangle b^2 sqrt b
    ZuSsePhasor<float> lfoPhasor;
    FxOnePole hpSection, lpSection;                     // feedback band: 180 Hz .. 10 kHz
    FxRingLine lineL, lineR;
    float tapState[2] {};           // allpass interpolator state per channel
    float fbL = 0.0f, fbR = 0.0f;   // feedback samples waiting for the next input

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_CombEngine)
};

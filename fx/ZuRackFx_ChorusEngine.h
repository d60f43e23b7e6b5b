#pragma once

#include "dsp/ZuDynSmoother.h"
#include "fx/FxChorusData.h"
#include "fx/FxOnePole.h"
#include "fx/FxRingLine.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Audio-effect unit of type 20: a stereo chorus of four modulated delay voices.

    Each channel writes into its own ring; two voices per channel read it at 1200 and 800
    samples, swept by two sine LFOs in the fixed ratio 4.18 : 5.41 (left voices on the sines,
    right voices on the cosines, so a mono input comes out decorrelated). The feedback control
    mixes a 120 Hz high-passed copy of the other channel's wet signal in with negative sign;
    nothing is fed back into the rings. The sweep width glides through a slow two-stage
    smoother. */
class ZuRackFx_ChorusEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_ChorusEngine (FxChorusData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;
    void clearDelayLineBuf() override       { reset(); }

    /** LFO rate for a normalised rate 0..1: 0.31 + 2.49 (20^x - 1) / 19 ([4/4] rational exponential). */
    static float rateToHz (float x) noexcept;

    /** Once per block: modulated, clamped and mapped parameters become ramp targets (the flag
        reports a wet target other than 1; nothing reads it). */
    void updateParams (juce::dsp::AudioBlock<float>& modBlock, bool& wetNotUnity, int numSamples) noexcept;
    /** The wet path in place over numSamples samples of the block (input in, wet signal out). */
    void processCH (juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;

    static constexpr float maxSweep = 384.0f;       // sweep width at full depth ramp, samples
    static constexpr int farVoiceDelay = 1200;      // base delay of voices 1 and 4, samples
    static constexpr int nearVoiceDelay = 800;      // base delay of voices 2 and 3, samples

private:
    void restoreInitialState() noexcept;

    FxChorusData& data;

    float srRatio = 1.0f;           // fs / 44100
    FxRingLine lineL, lineR;
    float tapStateL[2] {}, tapStateR[2] {};     // allpass states of the two voices of each ring
    Smoother rateRamp, depthRamp, feedbackRamp, dryRamp, wetRamp;
    juce::dsp::LookupTableTransform<float> sineTable;   // sin 2 pi x over 0..1.25
    float lfoPhase[2] {};           // phases of the two LFOs, cycles 0..1
    FxOnePole hpSection;            // 120 Hz high-pass of the cross mix
    zu::zudsp::ZuDynSmoother<double> depthSmoother; // double: a float state stalls ~0.07 % short of a target at this slow rate

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ChorusEngine)
};

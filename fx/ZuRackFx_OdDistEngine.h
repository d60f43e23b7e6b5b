#pragma once

#include <memory>
#include "fx/FxOdDistData.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Overdrive/distortion unit (type 28): pre filter, drive gain, the mode's curve at eight
    times the sample rate, post filter, output gain and dry/wet mix. Each filter is a
    one-pole high-pass into a one-pole low-pass whose single knob sweeps the low-pass down
    (below 0.5) or the high-pass up (above 0.5). */
class ZuRackFx_OdDistEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_OdDistEngine (FxOdDistData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Nothing to clear: filter and curve states carry over a power cycle. */
    void reset() override {}

    /** Per-block parameter step; raises needDry when the dry/wet mix has work to do. */
    void updateParams (juce::dsp::AudioBlock<float>& modView, bool& needDry, int numSamples) noexcept;
    /** The overdrive curve on the first two channels of an (upsampled) block. */
    static void processOverdrive (juce::dsp::AudioBlock<float>& block) noexcept;
    static void processDistortion (juce::dsp::AudioBlock<float>& block) noexcept;

    /** Asymmetric soft clip: u = clamp (x + 0.03, +-0.38), u - 0.33 u^3; within +-0.361892. */
    static float overdrive (float x) noexcept;
    /** Folding distortion curve, odd, limited to +-0.26. */
    static float distortion (float x) noexcept;
    /** Drive gain of a block: 1 + 5 d^2.1 (overdrive) or 0.13 + 7.87 d^3 (distortion). */
    static float driveGainFor (int mode, float drive) noexcept;

    /** Pre or post filter: one-pole TPT high-pass into one-pole TPT low-pass, two channels. */
    struct FilterPair
    {
        float sampleRate = 44100.0f, invSampleRate = 1.0f / 44100.0f;
        float hpHz = 25.0f, hpG = 0.0f, hpState[2] {};
        float lpHz = 16000.0f, lpG = 0.0f, lpState[2] {};

        void setSampleRate (double fs) noexcept;
        void setCutoffs (float highPassHz, float lowPassHz) noexcept;
        /** Cutoffs for a knob position: high-pass up above 0.5, low-pass down below it. */
        void setPosition (float position, float maxLowPassHz) noexcept;
        void process (juce::dsp::AudioBlock<float>& block) noexcept;
        void flushStates() noexcept;
        void clear() noexcept { hpState[0] = hpState[1] = lpState[0] = lpState[1] = 0.0f; }
        /** G = g / (1 + g) with g the fast tangent of pi fc / fs, fc kept below Nyquist. */
        float coefficient (float hz) const noexcept;
    };

    const FilterPair& getPreFilter() const noexcept     { return pre; }
    const FilterPair& getPostFilter() const noexcept    { return post; }
    float getOutputTarget() const noexcept              { return outputGain.getTargetValue(); }
    const juce::dsp::Oversampling<float>* getOversampler() const noexcept { return oversampler.get(); }

private:
    void resetToConstructed() noexcept;

    FxOdDistData& data;
    float maxLowPassHz = 22050.0f;      // 0.4999 x sample rate
    Smoother driveSm, preSm, postSm, outputGain, dryGain, wetGain;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;    // 8x, built in prepare
    size_t oversamplerChannels = 0;
    FilterPair pre, post;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_OdDistEngine)
};

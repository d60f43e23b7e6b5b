#pragma once

#include <memory>
#include "fx/FxClipData.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Clipper unit (type 27): drives the signal into a fixed limiting curve at twice the sample
    rate, takes the drive back off, then applies an output gain and the dry/wet mix.
    Curves: Hard (antiderivative-smoothed clamp), Soft (x / sqrt (1 + x^2)), Cubic, Sine. */
class ZuRackFx_ClipEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_ClipEngine (FxClipData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Nothing to clear: the curve states carry over a power cycle. */
    void reset() override {}

    /** Per-block parameter step; raises needDry when the dry/wet mix has work to do. */
    void updateParams (juce::dsp::AudioBlock<float>& modView, bool& needDry, int numSamples) noexcept;

    // The curves, in place on the first two channels (numChannels only limits that).
    void processHardclip (float** channels, int numChannels, int numSamples) noexcept;
    static void processSoftclip (float** channels, int numChannels, int numSamples) noexcept;
    static void processCubicclip (float** channels, int numChannels, int numSamples) noexcept;
    static void processSinclip (float** channels, int numChannels, int numSamples) noexcept;

    static float softClip (float x) noexcept;
    static float cubicClip (float x) noexcept;
    static float sinClip (float x) noexcept;

    /** Drive into the curve for a threshold value: 10^(1.2 (1 - t)), +24 dB .. 0 dB. */
    static float driveForThreshold (float value) noexcept;
    /** Output gain for a value in -1..1: 10^(1.2 o), -24 .. +24 dB. */
    static float outputGainFor (float value) noexcept;

    float getDriveTarget() const noexcept       { return driveGain.getTargetValue(); }
    float getMakeupTarget() const noexcept      { return makeupGain.getTargetValue(); }
    float getOutputTarget() const noexcept      { return outputGain.getTargetValue(); }
    const juce::dsp::Oversampling<float>* getOversampler() const noexcept { return oversampler.get(); }

private:
    void resetToConstructed() noexcept;

    FxClipData& data;
    Smoother driveGain, outputGain, dryGain, wetGain, makeupGain;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;    // 2x, built in prepare
    size_t oversamplerChannels = 0;
    float hardState[2] {};              // previous Hard output per channel

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ClipEngine)
};

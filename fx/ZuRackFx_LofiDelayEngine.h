#pragma once

#include "dsp/TptCore.h"
#include "fx/BitCrusher.h"
#include "fx/FxLofiDelayData.h"
#include "fx/ZuRackFx_DelayEngine.h"

/** Lo-fi delay unit (type 14): the simple delay (free or synced time, left/right ratio, cross
    feedback, ping-pong, saturating feedback through a high-pass and a low-pass, a duck on time
    changes) whose wet taps are crushed to 2..16 bits and low-passed once on their way out.
    The repeats circulate undegraded in the 1.6 s line; without ping-pong the taps read at
    most 1.5 s. */
class ZuRackFx_LofiDelayEngine : public ZuRackFx_DelayEngine
{
public:
    explicit ZuRackFx_LofiDelayEngine (FxLofiDelayData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Bit depth 2..16 for a value 0..1. */
    static int bitsForValue (float value) noexcept;

    // Inspection for tests.
    int getLineLength() const noexcept          { return lineLength; }
    float getLevelsTarget() const noexcept      { return levelsRamp.getTargetValue(); }
    float getNoiseGain() const noexcept         { return noiseGain; }
    float getLofiCutoff() const noexcept        { return lofiLp.cutoff; }
    float getLofiMaxHz() const noexcept         { return lofiLpMaxHz; }

protected:
    /** Bit depth and the crusher's low-pass. */
    void updateExtraParams (int n) override;
    float getTapLimit() const noexcept override;
    /** Crushes and low-passes the restored taps. The crusher and its low-pass carry on over a
        reset; only the line, the feedback filters and the taps are cleared. */
    void processWet (juce::dsp::AudioBlock<float>& block, int n) override;

private:
    /** Two-pole state-variable low-pass (Q 1) on the crushed taps. */
    struct SvfLowPass
    {
        float sampleRate = 44100.0f, invSampleRate = 1.0f / 44100.0f;
        float cutoff = 12000.0f, q = 1.0f;      // Hz, resonance
        zu::zudsp::TptCore<float> core;
        void update() noexcept;
        void process (float* x, int c, int n) noexcept;
    };

    FxLofiDelayData& lofiData;

    float noiseGain = 1.0f / 256.0f;    // crusher dither: 1 / L
    Smoother levelsRamp;                // L - 1, stepped per block
    Smoother lofiLpRamp;                // crusher low-pass, normalised, stepped per block
    float lofiLpMinHz = 500.0f, lofiLpMaxHz = 19000.0f;

    BitCrusher<float> crusher;
    SvfLowPass lofiLp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_LofiDelayEngine)
};

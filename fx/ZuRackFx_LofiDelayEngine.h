#pragma once

#include <array>
#include "dsp/ZuDynSmoother.h"
#include "fx/BitCrusher.h"
#include "fx/FxLofiDelayData.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Lo-fi delay unit (type 14): a stereo feedback delay (free or synced time, left/right
    ratio, cross feedback, ping-pong, saturating feedback through a high-pass and a low-pass,
    a duck on time changes) whose wet taps are crushed to 2..16 bits and low-passed once on
    their way out. The repeats circulate undegraded in the 1.6 s line. */
class ZuRackFx_LofiDelayEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_LofiDelayEngine (FxLofiDelayData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Clears the line, the feedback filters and the taps; crusher and its low-pass carry on. */
    void reset() override;
    void clearDelayLineBuf() override   { reset(); }

    void updateDelayTime (juce::dsp::AudioBlock<float>& modView, int numSamples) noexcept;
    void updateParams (juce::dsp::AudioBlock<float>& modView, bool& unused, int numSamples) noexcept;
    void calcBlockDelayTime (juce::dsp::AudioBlock<float>& modView, int numSamples) noexcept;
    void processDelay (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& modView,
                       int numChannels, int numSamples) noexcept;

    /** Free delay time in seconds for a value 0..1: about 0.03 x (1 / 0.03)^x. */
    static float freeTime (float value) noexcept;
    /** Bit depth 2..16 for a value 0..1. */
    static int bitsForValue (float value) noexcept;

    // Inspection for tests.
    float getTimeL() const noexcept             { return timeL; }
    float getTimeR() const noexcept             { return timeR; }
    int getLineLength() const noexcept          { return lineLength; }
    float getLevelsTarget() const noexcept      { return levelsRamp.getTargetValue(); }
    float getNoiseGain() const noexcept         { return noiseGain; }
    float getLofiCutoff() const noexcept        { return lofiLp.cutoff; }
    float getLofiMaxHz() const noexcept         { return lofiLpMaxHz; }

private:
    /** Two-pole state-variable low-pass (Q 1) on the crushed taps. */
    struct SvfLowPass
    {
        float sampleRate = 44100.0f, invSampleRate = 1.0f / 44100.0f;
        float cutoff = 12000.0f, q = 1.0f;      // Hz, resonance
        float a1 = 0, a2 = 0, a3 = 0;
        float ic1eq[2] {}, ic2eq[2] {};
        void update() noexcept;
        void process (float* x, int c, int n) noexcept;
    };

    void resetToConstructed() noexcept;
    float onePoleCoef (float hz) const noexcept;
    float capBelowNyquist (float hz) const noexcept   { return juce::jmin (hz, 0.49f * filterRate); }

    FxLofiDelayData& data;

    int tapDelay[2] { 1, 1 };           // whole delay, samples
    float tapFrac[2] {};                // fractional delay
    float tapState[2] {};               // allpass state of each tap
    float lastTapTime[2] {};            // s; the time tapDelay/tapFrac were made from
    float timeL = 0.0f, timeR = 0.0f;   // s
    bool stereoOffset = false;          // the right channel follows timeR
    int lineLength = 1;                 // samples
    juce::dsp::AudioBlock<float> line;
    juce::HeapBlock<char> lineStorage;
    std::array<float*, 2> lineStart {}, lineEnd {}, lineWrite {};

    float noiseGain = 1.0f / 256.0f;    // crusher dither: 1 / L
    Smoother levelsRamp;                // L - 1, stepped per block
    Smoother fbRamp, xfbRamp, duckRamp, hpRamp, lpRamp, lofiLpRamp;    // stepped per block
    Smoother dryLevel, wetLevel;        // stepped per sample

    float filterRate = 1000.0f, filterInvRate = 0.001f;
    float hpState[2] {}, hpCoef = 0.0f, hpCutoff = 25.0f;
    float lpState[2] {}, lpCoef = 0.0f, lpCutoff = 12000.0f;
    static constexpr float hpLoHz = 20.0f, hpHiHz = 1500.0f, lpLoHz = 200.0f, lpHiHz = 16000.0f;
    float lofiLpMinHz = 500.0f, lofiLpMaxHz = 19000.0f;

    zu::zudsp::ZuDynSmoother<float> timeSmoother;
    BitCrusher<float> crusher;
    SvfLowPass lofiLp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_LofiDelayEngine)
};

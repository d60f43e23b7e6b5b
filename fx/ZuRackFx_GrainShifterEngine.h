#pragma once

#include <array>
#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxGshiftData.h"

/** Audio-effect unit of type 25, the pitch shifter: two read taps sweep half a cycle apart
    through a short circular line at a rate set by the pitch ratio, each faded by a
    |sin|^0.6 window that is silent where its delay jumps back.

    A tap whose delay falls from G to 0 over one phasor cycle of W seconds plays at
    1 + G / W times the input speed, so the taps latch G = W: the heard ratio is the set one. */
class ZuRackFx_GrainShifterEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_GrainShifterEngine (FxGshiftData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** The line, phase and taps survive switching off and on: nothing to clear. */
    void reset() override {}

    /** Target of the pitch ramp: ratio - 1 (for tests). */
    float getPitchTarget() const noexcept        { return pitchRamp.getTargetValue(); }
    /** Pitch ramp's value now: ratio - 1. */
    float getPitchCurrent() const noexcept       { return pitchRamp.getCurrentValue(); }
    /** Phasor rate of the last block, Hz (signed). */
    float getRate() const noexcept               { return rateHz; }
    /** Line length in samples per channel. */
    int getLineLength() const noexcept           { return lineLength; }

private:
    struct Tap
    {
        float offset = 0.0f;                    // place in the cycle, 0 or 0.5
        float grainLength = 0.0f;               // G, seconds, latched at the tap's re-arm
        bool armed = true;
        float lastPhase = 0.0f;                 // previous sample's phase, to see the jump back
        std::array<float, 2> lastDelay { -1.0f, -1.0f };   // seconds, per channel
        std::array<int, 2> whole { 1, 1 };      // whole delay, samples
        std::array<float, 2> frac {};           // fractional delay
    };

    void restoreInitialState() noexcept;
    void updateParams (juce::dsp::AudioBlock<float>& src, bool& needDry, int numSamples) noexcept;
    void processGS (juce::dsp::AudioBlock<float>& block, int length, float rate, int numChannels, int numSamples) noexcept;
    float modOffset (const FxModParam& p, int numSamples) const noexcept;
    static float windowLength (float grain) noexcept  { return 0.145f * grain + 0.005f; }

    FxGshiftData& data;

    juce::dsp::AudioBlock<float> line;
    juce::HeapBlock<char> lineStorage;
    std::array<float*, 2> lineStart {}, lineEnd {}, lineWrite {};
    int lineLength = 10;                        // samples per channel

    float phase = 0.0f;                         // phasor, 0..1
    float rateHz = 0.0f;                        // phasor rate K, Hz (signed)
    bool negative = false;                      // K < 0
    float increment = 0.0f;                     // K / sample rate

    float sampleRate = 44100.0f, invSampleRate = 1.0f / 44100.0f;

    static constexpr int tapCount = 2;
    std::array<Tap, tapCount> taps;
    juce::dsp::LookupTableTransform<float> window;
    juce::Random random;

    Smoother grainRamp, pitchRamp, rateRamp, dryRamp, wetRamp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GrainShifterEngine)
};

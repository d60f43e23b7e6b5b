#pragma once

#include <array>
#include "fx/ZuRackFx_DelayEngine.h"
#include "fx/FxGrainDelayData.h"

/** Audio-effect unit of type 13: the simple delay whose line is read by two grains instead
    of one tap, so that every echo is pitch-shifted (and shifted again on each pass through
    the feedback loop).

    The two grains sweep half a cycle apart through a span of 15..90 ms behind the delay
    time; each is weighted by a |sin|^0.6 window that is zero where its read position jumps
    back. A sweep of (ratio - 1) / grain length cycles per second gives the ratio. */
class ZuRackFx_GrainDelayEngine : public ZuRackFx_DelayEngine
{
public:
    explicit ZuRackFx_GrainDelayEngine (FxGrainDelayData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    /** Target of the pitch ramp: ratio - 1 for the current parameters (for tests and display). */
    float getPitchTarget() const noexcept        { return pitchRamp.getTargetValue(); }
    /** Latest pitch ratio - 1 in use. */
    float getPitchCurrent() const noexcept       { return pitchRamp.getCurrentValue(); }
    /** Phase frequency target, cycles per second (magnitude). */
    float getPhaseStepTarget() const noexcept    { return phaseStepRamp.getTargetValue(); }
    /** Feedback filter cut-offs, Hz, as last computed. */
    float getHighPassHz() const noexcept         { return hpCutoff; }
    float getLowPassHz() const noexcept          { return lpCutoff; }

    /** The grain window |sin (pi x)|^0.6 over 0..1. */
    float window (float x) const noexcept        { return grainWindow.processSample (x); }

protected:
    /** Pitch and grain length. */
    void updateExtraParams (int n) override;
    /** The grains read the line in place of the simple delay's tap. */
    void processCH (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& modSignal, int n) override;

private:
    struct GrainTap
    {
        float phaseOffset = 0.0f;               // place in the cycle, 0 or 0.5
        float length = 0.0f;                    // grain length latched at the trigger, seconds
        bool armed = true;                      // may trigger
        float lastPhase = 0.0f;                 // phase of the previous sample, to see the jump back
        std::array<int, 2> tapDelay {};         // whole delay per channel, samples
        std::array<float, 2> tapFrac {};        // fractional delay per channel
        std::array<float, 2> tapState {};       // allpass state per channel
        std::array<float, 2> lastTapTime {};    // delay the tap was computed from, seconds
    };

    void restoreGrainState() noexcept;
    int tapDelayLimit() const noexcept           { return juce::jmax (1, lineLength - 1); }

    FxGrainDelayData& grainData;

    Smoother grainLenRamp;                      // normalised grain length, applied at once
    Smoother pitchRamp;                         // pitch ratio - 1, one step per block

    static constexpr int grainCount = 2;
    std::array<GrainTap, grainCount> grains;
    juce::dsp::LookupTableTransform<float> grainWindow;
    juce::Random random;
    juce::dsp::AudioBlock<float> grainPhaseBlk;
    juce::HeapBlock<char> grainPhaseStorage;
    float phasorInvSampleRate = 1.0f / 44100.0f;
    float grainPhase = 0.0f;                    // running phase shared by both grains, 0..1
    Smoother phaseStepRamp;                     // |phase frequency|, cycles per second

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GrainDelayEngine)
};

#pragma once

#include <array>
#include "dsp/ZuDynSmoother.h"
#include "fx/ZuRackFx_ProcBase.h"
#include "fx/FxGrainDelayData.h"

/** Audio-effect unit of type 13: a stereo feedback delay whose line is read by two grains
    instead of one tap, so that every echo is pitch-shifted (and shifted again on each pass
    through the feedback loop).

    The two grains sweep half a cycle apart through a span of 15..90 ms behind the delay
    time; each is weighted by a |sin|^0.6 window that is zero where its read position jumps
    back. A sweep of (ratio - 1) / grain length cycles per second gives the ratio. */
class ZuRackFx_GrainDelayEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_GrainDelayEngine (FxGrainDelayData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    void reset() override;
    void clearDelayLineBuf() override   { reset(); }

    /** Target of the pitch ramp: ratio - 1 for the current parameters (for tests and display). */
    float getPitchTarget() const noexcept        { return pitchRamp.getTargetValue(); }
    /** Latest pitch ratio - 1 in use. */
    float getPitchCurrent() const noexcept       { return pitchRamp.getCurrentValue(); }
    /** Phase frequency target, cycles per second (magnitude). */
    float getPhaseStepTarget() const noexcept    { return phaseStepRamp.getTargetValue(); }
    /** Base (left) delay time, seconds. */
    float getTimeL() const noexcept              { return timeL; }
    /** Right delay time, seconds. */
    float getTimeR() const noexcept              { return timeR; }
    /** Feedback filter cut-offs, Hz, as last computed. */
    float getHighPassHz() const noexcept         { return hpCutoff; }
    float getLowPassHz() const noexcept          { return lpCutoff; }

    /** The grain window |sin (pi x)|^0.6 over 0..1. */
    float window (float x) const noexcept        { return grainWindow.processSample (x); }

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

    void restoreInitialState() noexcept;
    void updateDelayTime (juce::dsp::AudioBlock<float>& src, int numSamples) noexcept;
    void updateParams (juce::dsp::AudioBlock<float>& src, bool& wetNotFull, int numSamples) noexcept;
    void calcBlockDelayTime (juce::dsp::AudioBlock<float>& src, int numSamples) noexcept;
    void processCH (juce::dsp::AudioBlock<float>& block, juce::dsp::AudioBlock<float>& src, int numChannels, int numSamples) noexcept;
    void updateFilter (bool highPass, float x) noexcept;
    float modOffset (const FxModParam& p, int numSamples, int curve) const noexcept;

    int tapDelayLimit() const noexcept           { return juce::jmax (1, lineLength - 1); }

    float timeL = 0.0f, timeR = 0.0f;           // seconds
    bool stereoOffset = false;                  // right channel follows timeR
    int lineLength = 1;                         // samples per channel

    juce::dsp::AudioBlock<float> line;
    juce::HeapBlock<char> lineStorage;
    std::array<float*, 2> lineStart {}, lineEnd {}, lineWrite {};

    Smoother fbRamp, xfbRamp, duckRamp, hpRamp, lpRamp, dryLevel, wetLevel;
    Smoother grainLenRamp;                      // normalised grain length, applied at once
    Smoother pitchRamp;                         // pitch ratio - 1, one step per block

    float filterRate = 1000.0f, filterInvRate = 0.001f;
    std::array<float, 2> hpState {}, lpState {};
    float hpCoef = 0.0f, hpCutoff = 25.0f;
    float lpCoef = 0.0f, lpCutoff = 12000.0f;

    zu::zudsp::ZuDynSmoother<float> timeSmoother;

    FxGrainDelayData& data;

    static constexpr int grainCount = 2;
    std::array<GrainTap, grainCount> grains;
    juce::dsp::LookupTableTransform<float> grainWindow;
    juce::Random random;
    juce::dsp::AudioBlock<float> grainPhaseBlk;
    juce::HeapBlock<char> grainPhaseStorage;
    float phasorSampleRate = 44100.0f, phasorInvSampleRate = 1.0f / 44100.0f;
    float grainPhase = 0.0f;                    // running phase shared by both grains, 0..1
    Smoother phaseStepRamp;                     // |phase frequency|, cycles per second

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GrainDelayEngine)
};

#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>
#include "fx/ReverbAllpass.h"

/** Input stage of the plate reverb: sums the pair to mono, delays it by a smoothed fractional
    pre-delay of up to half a second, low-passes it at 12 kHz (kept below Nyquist) and smears
    it through four all-passes (139, 107, 379, 277 samples; gains 0.75, 0.75, 0.625, 0.625).
    The result goes back to both channels. The owner calls setPreDelay once per block. */
class DattoroDiffuser : public juce::dsp::ProcessorBase
{
public:
    DattoroDiffuser();

    /** Sizes everything for the processing spec's sample rate and starts fresh (pre-delay unset). Allocates
        only when a buffer has to grow. */
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    /** In place, any length. A one-channel block is diffused on its own; with more than two
        channels only channel 0 is processed. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    /** Zeroes the pre-delay line, the low-pass and the all-passes; positions and times stay. */
    void reset() override;

    /** Pre-delay control 0..1: 0 .. 0.4995 s, ramped over 70 ms (the first setting jumps). */
    void setPreDelay (float v) noexcept;
    /** Pre-delay of control v in whole samples. */
    int calcAndGetPreDelaySamp (float v) const noexcept    { return (int) (preDelaySeconds (v) * fs); }
    /** Pre-delay time in seconds of control v. */
    static float preDelaySeconds (float v) noexcept;

    float getLowPassCutoff() const noexcept    { return cutoffUsed; }          // Hz, after the cap
    float getPreDelayTarget() const noexcept   { return delaySmoother.getTargetValue(); }  // seconds
    int getAllpassLength (int index) const noexcept;    // 0 = 277, 1 = 379, 2 = 107, 3 = 139 (nominal)

private:
    void startFresh() noexcept;
    float delaySample (float x, float seconds) noexcept;

    float fs = 44100.0f;
    float control = 0.01f;              // last pre-delay control value
    ReverbAllpass apA { 277, 0.625f }, apB { 379, 0.625f }, apC { 107, 0.75f }, apD { 139, 0.75f };
    float fsClamped = 1000.0f, invFs = 0.001f;
    float z = 0.0f, G = 0.0f;
    float cutoff = 12000.0f;
    float cutoffUsed = 12000.0f;

    std::vector<float> line;            // pre-delay, int (fs) samples
    int writePos = 0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> delaySmoother;
    bool firstSetting = true;
    float lastDelay = -1.0f;            // seconds the read offsets were computed for
    int whole = 1;
    float frac = 0.0f;
};

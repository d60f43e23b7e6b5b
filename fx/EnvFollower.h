#pragma once

#include <juce_dsp/juce_dsp.h>

/** Mono peak-envelope follower with separate attack and release times. A stereo input is
    summed at -3 dB before rectification, so a centred signal reads like its mono level. */
class EnvFollower
{
public:
    EnvFollower() = default;

    /** Sizes the work buffer for the processing spec's maximum block; reallocates only when that changes. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Clears the envelope; the coefficients stay. */
    void reset() noexcept                   { env = 0.0f; }

    /** Attack and release times in seconds: the envelope covers 63.3 % of a step in that time. */
    void setAtk (float seconds) noexcept    { atkCoef = coefficientFor (seconds); }
    void setRel (float seconds) noexcept    { relCoef = coefficientFor (seconds); }
    /** Back to the unset coefficients of a new follower (the envelope then follows the input at once). */
    void clearCoefficients() noexcept       { atkCoef = 0.0f; relCoef = 0.0f; }

    /** Writes the envelope of the input's first numChannels channels (at most two) into channel
        0 of output, numSamples long (clipped to the work buffer and the output). */
    void processBlock (const juce::dsp::AudioBlock<float>& input, juce::dsp::AudioBlock<float>& output,
                       int numChannels, int numSamples) noexcept;

    float getAtkCoef() const noexcept       { return atkCoef; }   // per-sample pole while rising
    float getRelCoef() const noexcept       { return relCoef; }   // per-sample pole while falling
    float getEnvelope() const noexcept      { return env; }       // current envelope, linear

private:
    float coefficientFor (float seconds) const noexcept;

    float timeConst = -1.0023935f;          // ln 0.367: one time constant reaches 63.3 %
    float sampleRate = 44100.0f;            // Hz
    float atkCoef = 0.0f, relCoef = 0.0f;   // one-pole coefficients
    float env = 0.0f;                       // envelope state
    juce::HeapBlock<char> workStore;
    juce::dsp::AudioBlock<float> work;      // one channel, maximum block size
};

#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>

/** Two-channel resonant band-pass in trapezoidal state-variable form, with a one-pole glide
    of its centre frequency. The output peaks at 2.6 times the input at the centre. */
class BpUnit2
{
public:
    BpUnit2() = default;

    /** Takes the processing spec's rate (at least 1000 Hz) and clears the state and the glide. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    /** Clears the state; the glide restarts from 0 Hz. */
    void reset() noexcept;

    /** Glide time from a 0..1 control: 1.5 ms at 0, 30 ms at 0.5, 600 ms at 1 (per halving). */
    void setCutoffSmth (float x) noexcept;
    static float glideSeconds (float x) noexcept;

    /** Filters min (2, out channels) channels of in into out over numSamples, gliding the
        centre toward centreHz; damping 0.1 gives a Q of 5. */
    void processBlock (const juce::dsp::AudioBlock<float>& in, juce::dsp::AudioBlock<float>& out,
                       float centreHz, float damping, int numSamples) noexcept;

    float getCentreHz() const noexcept      { return cutoffSmoothed; }  // glided centre, Hz
    float smoothTime = 0.015f;              // glide time per halving, seconds

private:
    float sampleRate = 44100.0f;            // Hz, never below 1000
    float invSampleRate = 1.0f / 44100.0f;
    int coefInterval = 32;                  // samples between coefficient updates
    int coefCountdown = 0;
    float g = 0.0f, h = 1.0f, k = 0.2f;     // integrator gain, normaliser, 1 / Q
    std::array<float, 2> s1 {}, s2 {};      // integrator states per channel
    float cutoffSmoothed = 0.0f;            // Hz
    float smoothCoef = 0.0f;                // one-pole glide coefficient of this block
};

#pragma once

#include <juce_dsp/juce_dsp.h>
#include <cmath>

/** Output smoothing of the step-sequencer and multi-point-envelope units: a one-pole low-pass
    in trapezoidal form with one state for each of two channels. The smoothing amount 0..1
    sets the corner on an exponential scale from about 50 Hz (0) down to 0.5 Hz (1), 9.55 Hz
    at 0.5; amounts at or below 0.0001 leave the signal untouched and keep the states.

    prepare and setAmount work out the coefficient; process allocates nothing. */
class ZuModSmoother
{
public:
    /** Takes the sample rate (at least 1000 Hz) and starts at a 100 Hz corner. */
    void prepare (double sampleRate) noexcept
    {
        smoothSampleRate = (float) juce::jmax (sampleRate, 1000.0);
        lastAmount = -1.0f;
        setCutoff (100.0f);
    }

    /** Corner in Hz for a smoothing amount 0..1 (limited; not-a-number reads as 0). */
    static float cutoffForAmount (float amount) noexcept
    {
        const double a = std::isnan (amount) ? 0.0 : juce::jlimit (0.0, 1.0, (double) amount);
        const double y = std::log (20.0) * (1.0 - a);
        // [4/4] Pade approximation of e^y, close enough over 0..ln 20.
        const double num = (((y + 20.0) * y + 180.0) * y + 840.0) * y + 1680.0;
        const double den = (((y - 20.0) * y + 180.0) * y - 840.0) * y + 1680.0;
        return (float) (0.5 + 49.5 * (num / den - 1.0) / 19.0);
    }

    /** Smooths channels 0 and 1 of the block (as far as it has them) in place over n samples
        when the amount is above 0.0001; states that have settled within 1e-8 of 0 become 0. */
    void process (juce::dsp::AudioBlock<float>& block, float amount, int n) noexcept
    {
        if (! (amount > 0.0001f) || n <= 0)
            return;

        if (amount != lastAmount)
        {
            lastAmount = amount;
            setCutoff (cutoffForAmount (amount));
        }

        const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());

        for (size_t c = 0; c < channels; ++c)
        {
            auto* x = block.getChannelPointer (c);
            float s = state[c];

            for (int i = 0; i < n; ++i)
            {
                const float v = (x[i] - s) * smoothG;
                const float y = s + v;
                s = y + v;
                x[i] = y;
            }

            state[c] = std::abs (s) <= 1.0e-8f ? 0.0f : s;
        }
    }

    void clearStates() noexcept                         { state[0] = state[1] = 0.0f; }

    float getCutoff() const noexcept                    { return smoothCutoff; }    // Hz

private:
    void setCutoff (float hz) noexcept
    {
        smoothCutoff = hz;
        const double t = std::tan (juce::MathConstants<double>::pi * hz / smoothSampleRate);
        smoothG = (float) (t / (1.0 + t));
    }

    float smoothSampleRate = 1000.0f;   // Hz, at least 1000
    float smoothCutoff = 10.0f;         // Hz
    float smoothG = 0.0f;               // one-pole coefficient
    float lastAmount = -1.0f;           // amount the coefficient was worked out for
    float state[2] {};
};

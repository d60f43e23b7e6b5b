#pragma once

/** Two-channel one-pole filter in trapezoidal form: v = c (x - s), low = s + v, s = low + v,
    with c = G / (1 + G) and G the pre-warped tangent of the cutoff.

    The cutoff is capped at 0.45 of the sample rate, so the tangent stays positive and the
    section stays stable at any rate (a 13 kHz corner at 22.05 kHz would otherwise wrap past
    Nyquist into a negative tangent and a coefficient above 1). */
class FxOnePole
{
public:
    /** Sets the cutoff (Hz) for a sample rate (Hz, at least 1000). usePade picks the rational
        tangent approximation instead of std::tan; both agree closely below the cap. */
    void setCutoff (float hz, float sampleRate, bool usePade) noexcept;
    /** Both channel states to 0. */
    void reset() noexcept                   { state[0] = state[1] = 0.0f; }

    float lowpass (float x, int channel) noexcept
    {
        const float v = coef * (x - state[channel]);
        const float low = state[channel] + v;
        state[channel] = low + v;
        return low;
    }

    float highpass (float x, int channel) noexcept      { return x - lowpass (x, channel); }

    /** Sets states within +-limit to 0, so a silent loop does not decay into denormals. */
    void flush (float limit) noexcept
    {
        for (auto& s : state)
            if (s <= limit && s >= -limit)
                s = 0.0f;
    }

    /** Rational approximation of tan x, accurate to single precision well beyond pi / 4. */
    static double padeTan (double x) noexcept;

    float coef = 0.0f;          // c = G / (1 + G), 0..1
    float cutoffHz = 0.0f;      // the cutoff actually used, Hz (after the cap)
    float state[2] {};          // one integrator state per channel
};

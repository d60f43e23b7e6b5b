#pragma once

/** Two-channel one-pole low-pass in trapezoidal form (k = G / (1 + G), G = tan (pi fc / fs)).
    The cutoff is held below 0.45 x the sample rate: past half the rate the tangent turns
    negative and the loop would diverge. Subtracting its output from the input gives the
    matching high-pass. Allocates nothing. */
class ZuOnePoleLp
{
public:
    /** Sample rate in Hz (taken as at least 1000) and cutoff in Hz; states are left alone. */
    void setup (double sampleRate, float cutoffHz) noexcept;
    /** Both channel states to 0. */
    void reset() noexcept                   { z[0] = z[1] = 0.0f; }
    /** Sets each state whose magnitude is at most limit to 0, so a decay ends in silence. */
    void flushTinyStates (float limit) noexcept
    {
        for (auto& s : z)
            if (s <= limit && s >= -limit)
                s = 0.0f;
    }

    /** One sample of channel 0 or 1; returns the low-pass output. */
    float processSample (float x, int channel) noexcept
    {
        const float w = k * (x - z[channel]);
        const float y = z[channel] + w;
        z[channel] = y + w;
        return y;
    }

    float getCoefficient() const noexcept   { return k; }
    float getCutoff() const noexcept        { return cutoff; }     // Hz, after the cap

private:
    float fs = 1000.0f;                     // Hz, at least 1000
    float invFs = 1.0f / 1000.0f;
    float cutoff = 0.0f;                    // Hz
    float k = 0.0f;                         // G / (1 + G)
    float z[2] { 0.0f, 0.0f };              // per-channel state
};

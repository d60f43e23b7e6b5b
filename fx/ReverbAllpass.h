#pragma once

#include <cstddef>
#include <vector>

/** Fixed-length all-pass of the plate reverb: d = the value written N samples earlier,
    w = x - g d is written, the output is g w + d. The nominal length is a sample count that
    stays the same at every sample rate. Allocates only in the constructor and in prepare
    (and there only when the length grows). */
class ReverbAllpass
{
public:
    /** nominalLength in samples, gain -1..1. Starts with a zeroed buffer of 44 samples. */
    ReverbAllpass (int nominalLength, float gain);

    /** Sizes the buffer for the rate: trunc ((N / rate) x rate) samples, zeroed, position at its start. */
    void prepare (float sampleRate);
    /** Zeroes the buffer; the position stays. */
    void clear() noexcept;

    float processSample (float x) noexcept
    {
        const float d = buffer[(size_t) pos];
        const float w = x - g * d;
        buffer[(size_t) pos] = w;
        if (++pos >= length)
            pos = 0;
        return g * w + d;
    }

    /** In place over n samples. */
    void process (float* data, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            data[i] = processSample (data[i]);
    }

    void setGain (float newGain) noexcept   { g = newGain; }
    int getLength() const noexcept          { return length; }   // samples

private:
    int nominal;
    float sampleRate = 44100.0f;
    float delayTime = 0.001f;       // seconds
    int length = 44;
    int pos = 0;
    float g;
    std::vector<float> buffer;
};

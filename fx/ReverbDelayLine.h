#pragma once

#include <algorithm>
#include <vector>

/** Circular delay line of the reverb tank. read (k) returns the value written k samples
    earlier, for k = 1 .. length + 1: the storage holds one sample more than the nominal
    length, so that an interpolated read at the full length (which needs its partner one
    sample further back) stays inside the ring. */
class ReverbDelayLine
{
public:
    /** Nominal length in samples (at least 1); allocates only when the length changes. */
    void setLength (int samples)
    {
        length = std::max (1, samples);
        buffer.assign ((size_t) length + 1, 0.0f);
        pos = 0;
    }

    void clear() noexcept                       { std::fill (buffer.begin(), buffer.end(), 0.0f); }

    void write (float x) noexcept
    {
        buffer[(size_t) pos] = x;
        if (++pos > length)
            pos = 0;
    }

    /** The value written k samples earlier; k is limited to 1 .. length + 1. */
    float read (int k) const noexcept
    {
        k = std::clamp (k, 1, length + 1);
        int i = pos - k;
        if (i < 0)
            i += length + 1;
        return buffer[(size_t) i];
    }

    /** Linear interpolation between the values written floor (q) and floor (q) + 1 samples
        earlier; q is limited to 1 .. length. */
    float readFractional (float q) const noexcept
    {
        q = std::clamp (q, 1.0f, (float) length);
        const int t = (int) q;
        const float a = read (t);
        return a + (q - (float) t) * (read (t + 1) - a);
    }

    int getLength() const noexcept              { return length; }   // samples

private:
    std::vector<float> buffer;
    int length = 1;
    int pos = 0;
};

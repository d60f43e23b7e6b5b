#pragma once

#include <cstddef>
#include <vector>

/** One channel of a circular delay line with a first-order allpass-interpolated read.

    Samples are pushed one at a time; a read names how many writes ago a sample was pushed.
    Every read index is kept inside the ring (never before its first sample), whatever delay
    is asked for, so a caller's arithmetic slip can cost pitch but never memory safety.
    setLength allocates only when the length changes; push and read never allocate. */
class FxRingLine
{
public:
    /** Sizes the ring to length samples (at least 2), zeroes it and restarts the write
        position. Allocates only when the length differs from the current one. */
    void setLength (int newLength);
    /** Zeroes every sample and restarts the write position. */
    void clear() noexcept;

    int getLength() const noexcept              { return length; }

    /** Writes x at the write position and moves it on by one sample. */
    void push (float x) noexcept
    {
        buffer[(std::size_t) writePos] = x;
        if (++writePos >= length)
            writePos = 0;
    }

    /** The sample pushed k writes before the latest one (k = 0: the latest); k is limited to
        0..length - 1. */
    float ago (int k) const noexcept
    {
        k = k < 0 ? 0 : (k > length - 1 ? length - 1 : k);
        int i = writePos - 1 - k;
        if (i < 0)
            i += length;
        return buffer[(std::size_t) i];
    }

    /** Allpass-interpolated read: y = eta (x[k-1] - state) + x[k], state = y, with x[j] the
        sample pushed j writes before the latest and eta = 1 - fraction of the delay. k is
        limited to 1..length - 1. */
    float readAllpass (int k, float eta, float& state) const noexcept
    {
        k = k < 1 ? 1 : (k > length - 1 ? length - 1 : k);
        const float y = eta * (ago (k - 1) - state) + ago (k);
        state = y;
        return y;
    }

private:
    std::vector<float> buffer;
    int length = 0;         // samples in the ring
    int writePos = 0;       // next write position, 0..length - 1
};

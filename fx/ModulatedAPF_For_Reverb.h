#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>

/** All-pass of the reverb tank whose delay wanders slowly (0.1 Hz) between N - 16 and N
    samples, so that the tank's resonances do not ring as fixed tones. Per sample:
    d = the value read at the current fractional delay, w = x + g d is written, the output is
    d - g w. The read offset is recomputed every 64 samples. */
template <typename T>
class ModulatedAPF_For_Reverb
{
public:
    ModulatedAPF_For_Reverb();

    /** Sizes the buffer for nominalLength samples at the rate, zeroed; allocates only when the
        length grows. Sets the gain. */
    void prepare (int nominalLength, T rate, T gain);
    /** Zeroes the buffer and restarts the LFO; position and read offset stay. */
    void clear() noexcept;

    T processSample (T x) noexcept
    {
        phase += phaseInc;
        if (phase >= T (1))
            phase -= T (1);

        if (--updateCounter <= 0)
        {
            updateCounter = 64;
            lfoValue = shape.processSample (juce::jlimit (T (0), T (1), phase));
            const T q = (lfoValue * excursion + baseDelayTime) * sampleRate;
            readOffset = (int) std::floor (q);
            frac = std::min (q - (T) readOffset, T (1));
            // Both interpolation partners must lie within the ring.
            if (readOffset >= length)
            {
                readOffset = length - 1;
                frac = T (1);
            }
            readOffset = std::max (readOffset, 1);
        }

        int ia = pos - readOffset;
        if (ia < 0) ia += length;
        int ib = ia - 1;
        if (ib < 0) ib += length;
        const T a = buffer[(size_t) ia];
        const T d = a + frac * (buffer[(size_t) ib] - a);
        const T w = x + g * d;
        buffer[(size_t) pos] = w;
        if (++pos >= length)
            pos = 0;
        return d - g * w;
    }

    int getLength() const noexcept { return length; }   // samples

private:
    T sampleRate = T (1000);
    T delayTime = T (0);            // seconds
    T g = T (0.5);
    T baseDelayTime = T (0);        // seconds
    int length = 1024;
    int pos = 0;
    int readOffset = 1;
    T frac = T (0);
    T lfoValue = T (0);
    T excursion = T (0);            // seconds
    int updateCounter = 0;
    std::vector<T> buffer;
    T phase = T (0), phaseInc = T (0);
    juce::dsp::LookupTableTransform<T> shape;
};

extern template class ModulatedAPF_For_Reverb<float>;

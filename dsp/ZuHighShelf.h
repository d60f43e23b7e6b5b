#pragma once

#include "dsp/TptCore.h"
#include <juce_dsp/juce_dsp.h>
#include <cmath>
#include <emmintrin.h>
#include <type_traits>

/** High-shelving filter on a two-integrator state-variable core, two channels.

    Its output is m0 x + m1 band + m2 low. Coefficient updates read the prewarping tangent
    and the square root from two 128-point tables instead of calling tan and sqrt; the
    tangent table ends at 1, so corners above rate / pi act as if placed there. Note that a
    gain of 0 dB is not transparent: it leaves a resonant bump of band / q at the corner.

    Only the constructor allocates (its two tables). Audio thread only after construction. */
template <typename T>
class ZuHighShelf
{
public:
    ZuHighShelf();

    /** Sample rate of the prepared stream, at least 1000 Hz; recomputes the coefficients. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    /** Sample rate in Hz; values that are not above 0 are ignored. Recomputes the coefficients. */
    void setSampleRate (T hz) noexcept;

    /** Corner frequency in Hz. */
    void setFreqHz (T hz) noexcept                      { freqHz = hz; updateCoef(); }
    /** Resonance of the corner; limited to at least 0.01. */
    void setQ (T newQ) noexcept                         { q = newQ; updateCoef(); }
    /** Shelf gain in dB. */
    void setGainDB (T dB) noexcept                      { gainDB = dB; updateCoef(); }
    void setInitialState (T hz, T newQ, T dB) noexcept  { freqHz = hz; q = newQ; gainDB = dB; updateCoef(); }

    /** Clears both channels' integrator states. */
    void reset() noexcept;

    /** One filtered sample of channel 0 or 1. */
    T processSample (T x, int channel) noexcept
    {
        const auto out = core.step (x, channel);
        return m0 * x + m1 * out.band + m2 * out.low;
    }

    /** Filters numSamples samples of channel 0 or 1 in place, with the same arithmetic as
        processSample; returns the largest magnitude of input and output over the block. The
        states and coefficients live in locals through the loop, since the data written could
        otherwise alias them and force a reload every sample. */
    T processInPlace (T* data, int numSamples, int channel) noexcept
    {
        T s1 = core.ic1eq[channel], s2 = core.ic2eq[channel];
        const T a1 = core.a1, a2 = core.a2, a3 = core.a3;
        const T c0 = m0, c1 = m1, c2 = m2;
        T peak = T (0);

        // At rest (both states +0) on a block of +0 input, every step gives +0 and leaves the
        // states at +0, so the block stays as it is. The coefficient signs make that exact:
        // non-negative a1..a3 keep band and low at +0, and c0 > 0 makes the sum +0.
        if (isPositiveZero (s1) && isPositiveZero (s2) && a1 >= T (0) && a2 >= T (0) && a3 >= T (0)
            && c0 > T (0) && std::isfinite (c0) && std::isfinite (c1) && std::isfinite (c2)
            && isPositiveZeroBlock (data, numSamples))
            return peak;

        // The peak is the largest magnitude of input and output alike, so it is taken in a
        // pass over the input before the loop and one over the output after it, which keeps
        // the loop down to the recursion itself.
        peak = absMax (data, numSamples, peak);

        for (int i = 0; i < numSamples; ++i)
        {
            const T x = data[i];
            const T diff = x - s2;
            const T band = a1 * s1 + a2 * diff;
            const T low = s2 + a2 * s1 + a3 * diff;
            s1 = T (2) * band - s1;
            s2 = T (2) * low - s2;
            const T y = c0 * x + c1 * band + c2 * low;
            data[i] = y;
        }

        core.ic1eq[channel] = s1;
        core.ic2eq[channel] = s2;
        return absMax (data, numSamples, peak);
    }

private:
    void updateCoef() noexcept;

    static bool isPositiveZero (T x) noexcept     { return x == T (0) && ! std::signbit (x); }

    /** The larger of `peak` and the largest |data[i]|; not-a-number samples are passed over,
        as juce::jmax passes them over. */
    static T absMax (const T* data, int numSamples, T peak) noexcept
    {
        int i = 0;
        if constexpr (std::is_same_v<T, float>)
        {
            const __m128 sign = _mm_set1_ps (-0.0f);
            __m128 m = _mm_set1_ps (peak);
            for (; i + 4 <= numSamples; i += 4)
                m = _mm_max_ps (_mm_andnot_ps (sign, _mm_loadu_ps (data + i)), m);   // NaN lanes keep m
            m = _mm_max_ps (m, _mm_shuffle_ps (m, m, _MM_SHUFFLE (2, 3, 0, 1)));
            m = _mm_max_ps (m, _mm_shuffle_ps (m, m, _MM_SHUFFLE (1, 0, 3, 2)));
            peak = _mm_cvtss_f32 (m);
        }
        for (; i < numSamples; ++i)
            peak = juce::jmax (peak, std::abs (data[i]));
        return peak;
    }

    /** True when every sample is +0 bit for bit. */
    static bool isPositiveZeroBlock (const T* data, int numSamples) noexcept
    {
        int i = 0;
        if constexpr (std::is_same_v<T, float>)
        {
            __m128i any = _mm_setzero_si128();
            for (; i + 4 <= numSamples; i += 4)
                any = _mm_or_si128 (any, _mm_castps_si128 (_mm_loadu_ps (data + i)));
            if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (any, _mm_setzero_si128())) != 0xFFFF)
                return false;
        }
        for (; i < numSamples; ++i)
            if (! isPositiveZero (data[i]))
                return false;
        return true;
    }

    T sampleRate = T (44100);
    T invSampleRate = T (0);
    zu::zudsp::TptCore<T> core;
    T m0 = T (0), m1 = T (0), m2 = T (0);
    T gainDB = T (0);
    T freqHz = T (12000);
    T q = T (1);
    juce::dsp::LookupTableTransform<T> sqrtTable;
    juce::dsp::LookupTableTransform<T> tanTable;
};

extern template class ZuHighShelf<float>;

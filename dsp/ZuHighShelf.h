#pragma once

#include "dsp/TptCore.h"
#include <juce_dsp/juce_dsp.h>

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

private:
    void updateCoef() noexcept;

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

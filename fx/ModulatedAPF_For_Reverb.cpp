/*
 * Builds the LFO shape and sizes the delay ring that processSample reads and writes. Until prepare
 * has run, the LFO step is 0 and the delay does not move.
 */
#include "fx/ModulatedAPF_For_Reverb.h"

template <typename T>
ModulatedAPF_For_Reverb<T>::ModulatedAPF_For_Reverb() : buffer ((size_t) length, T (0))
{
    // Raised cosine with flattened ends: 0 at 0, 1 at 0.5.
    shape.initialise ([] (T x)
    {
        const double p = juce::MathConstants<double>::twoPi * (double) x;
        return (T) (0.46 - 0.5 * std::cos (p) + 0.04 * std::cos (2.0 * p));
    }, T (0), T (1), 128);
}

template <typename T>
void ModulatedAPF_For_Reverb<T>::prepare (int nominalLength, T rate, T gain)
{
    const T fs = std::max (rate, T (1));
    const T clamped = std::max (rate, T (1000));
    sampleRate = clamped;
    delayTime = (T) nominalLength * (T (1) / fs);
    length = std::max (2, (int) (delayTime * clamped));
    // 16 samples expressed in seconds: a nominalLength of 1000 sweeps between 984 and 1000
    // samples.
    excursion = T (16) / clamped;
    baseDelayTime = delayTime - excursion;
    phaseInc = T (0.1) / fs;
    g = gain;
    buffer.assign ((size_t) length, T (0));
    pos = 0;
    // At 0 the very first sample recomputes the read offset.
    updateCounter = 0;
    readOffset = 1;
    frac = T (0);
    phase = T (0);
}

template <typename T>
void ModulatedAPF_For_Reverb<T>::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), T (0));
    phase = T (0);
}

template class ModulatedAPF_For_Reverb<float>;

/*
 * Turns corner, resonance and gain into the coefficients of a two-integrator core and the three
 * weights that mix its outputs with the input. A change to one parameter recomputes the whole set,
 * so core and weights stay matched.
 */
#include "dsp/ZuHighShelf.h"
#include <cmath>

template <typename T>
ZuHighShelf<T>::ZuHighShelf()
{
    sqrtTable.initialise ([] (T x) { return std::sqrt (x); }, T (0), T (1), 128);
    tanTable.initialise ([] (T x) { return std::tan (x); }, T (0), T (1), 128);
}

template <typename T>
void ZuHighShelf<T>::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    const auto rate = static_cast<T> (spec.sampleRate);
    sampleRate = rate > T (1000) ? rate : T (1000);
    invSampleRate = T (1) / sampleRate;
    updateCoef();
}

template <typename T>
void ZuHighShelf<T>::setSampleRate (T hz) noexcept
{
    if (! (hz > T (0)))
        return;

    sampleRate = hz;
    invSampleRate = T (1) / hz;
    updateCoef();
}

template <typename T>
void ZuHighShelf<T>::reset() noexcept
{
    core.reset();
}

template <typename T>
void ZuHighShelf<T>::updateCoef() noexcept
{
    const T A = std::exp (T (0.025) * gainDB * T (2.3025851));
    const T w = juce::MathConstants<T>::pi * freqHz * invSampleRate;
    // A not-a-number w is replaced before it can form a table index.
    const T t = tanTable (std::isnan (w) ? T (0) : w);
    const T s = sqrtTable (A);   // clamped at 1: boosts keep the plain tangent
    const T g = t * s;

    // A zero or negative q would make k infinite and the states not-a-number.
    const T k = T (1) / (q > T (0.01) ? q : T (0.01));

    core.setCoefficients (g, k);

    // The exponent is twice that of A, so m0 is A squared: at 12 dB A is about 2 and m0 about 4.
    m0 = std::exp (gainDB * T (0.025) * T (4.6051702));
    m1 = k * A * A;
    m2 = A * (T (1) - A);
}

template class ZuHighShelf<float>;

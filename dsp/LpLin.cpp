/*
 * Turns a cutoff and q into coefficients for the shared two-integrator core, then runs each block
 * through that core sample by sample.
 */
#include "dsp/LpLin.h"
#include "dsp/BlockLoops.h"
#include <cmath>

template <typename T>
void LpLin<T>::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto rate = static_cast<T> (spec.sampleRate);

    if (rate != sampleRate)
    {
        sampleRate = rate;
        invSampleRate = T (1) / std::max (sampleRate, T (4410));
    }

    reset();
}

template <typename T>
void LpLin<T>::reset()
{
    core.reset();
}

template <typename T>
void LpLin<T>::calcCoef() noexcept
{
    // The tangent turns negative past half the rate, which makes the core unstable.
    const T nyquistLimit = T (0.49) / invSampleRate;
    // A cutoff that is not a number fails the comparison and becomes 0. At 44100 Hz the ceiling is
    // 21609 Hz, where g is about 31.8.
    const T hz = cutoff > T (0) ? std::min (cutoff, nyquistLimit) : T (0);
    const T g = std::tan (hz * juce::MathConstants<T>::pi * invSampleRate);
    // The floor on q keeps k at 100 or less.
    const T k = T (1) / (q > T (0.01) ? q : T (0.01));

    core.setCoefficients (g, k);
    outGain = T (1);
}

template <typename T>
void LpLin<T>::process (const juce::dsp::ProcessContextReplacing<T>& context)
{
    const auto& block = context.getOutputBlock();
    zu::zudsp::processInPlace (block, 2, block.getNumSamples(),
                               [this] (T x, int channel) noexcept { return processSample (x, channel); });
}

template class LpLin<float>;

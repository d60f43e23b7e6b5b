#include "dsp/LpLin.h"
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
    ic1eq[0] = ic1eq[1] = ic2eq[0] = ic2eq[1] = T (0);
}

template <typename T>
void LpLin<T>::calcCoef() noexcept
{
    // The tangent turns negative past half the rate, which makes the core unstable.
    const T nyquistLimit = T (0.49) / invSampleRate;
    const T hz = cutoff > T (0) ? std::min (cutoff, nyquistLimit) : T (0);
    const T g = std::tan (hz * juce::MathConstants<T>::pi * invSampleRate);
    const T k = T (1) / (q > T (0.01) ? q : T (0.01));

    a1 = T (1) / ((k + g) * g + T (1));
    a2 = a1 * g;
    a3 = g * a2;
    outGain = T (1);
}

template <typename T>
void LpLin<T>::process (const juce::dsp::ProcessContextReplacing<T>& context)
{
    auto& block = context.getOutputBlock();
    const auto numChannels = std::min<size_t> (block.getNumChannels(), 2);
    const auto numSamples = block.getNumSamples();

    for (size_t c = 0; c < numChannels; ++c)
    {
        T* data = block.getChannelPointer (c);

        for (size_t i = 0; i < numSamples; ++i)
            data[i] = processSample (data[i], static_cast<int> (c));
    }
}

template class LpLin<float>;

/*
 * Runs blocks through the state-variable core one channel at a time and derives its coefficients.
 * A new rate reaches them only when setCutoff, setQ or calcCoef runs after prepare.
 */
#include "fx/TwoPole_Alp.h"

template <typename T>
void TwoPole_Alp<T>::prepare (const juce::dsp::ProcessSpec& spec)
{
    const T rate = (T) spec.sampleRate;
    if (rate != sampleRate)
    {
        sampleRate = rate;
        inverseRate = T (1) / juce::jmax (rate, T (4410));
    }
    reset();
}

template <typename T>
void TwoPole_Alp<T>::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numChannels = juce::jmin<size_t> (2, block.getNumChannels());
    const auto n = block.getNumSamples();
    for (size_t c = 0; c < numChannels; ++c)
    {
        auto* data = block.getChannelPointer (c);
        for (size_t i = 0; i < n; ++i)
            data[i] = (float) processSample ((T) data[i], (int) c);
    }
}

template <typename T>
void TwoPole_Alp<T>::reset()
{
    core.reset();
}

template <typename T>
void TwoPole_Alp<T>::calcCoef() noexcept
{
    m = T (-2) / Q;
    // At 4000 Hz and a 44100 Hz rate the argument is about 0.285, well below the tangent's pole at
    // pi/2.
    const T g = fastTan (pi * cutoff * inverseRate);
    core.setCoefficients (g, T (1) / Q);
}

template class TwoPole_Alp<float>;
template class TwoPole_Alp<double>;

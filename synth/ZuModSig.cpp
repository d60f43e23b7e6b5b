/*
 * Reads modulation sources by number and scales them by depth. getModSig reduces two slots to one
 * limited value, for parameters set once per block or at a given sample, while addModSig mixes one
 * source into a whole block. Neither keeps state, and a source that is absent from the blocks
 * passed in contributes nothing.
 */
#include "synth/ZuModSig.h"

#include <algorithm>

namespace
{
// Sources 1..7 are samples 0..6 of the source row; 8..23 are channels 0..15 of the modulation
// block. 0 means no source.
constexpr int numConstantSources = 7;
constexpr int firstSignalSource = 8;
constexpr int lastSource = 23;

template <typename T>
T slotValue (juce::dsp::AudioBlock<T>& modBlock, juce::dsp::AudioBlock<T>& sourceRow,
             int src, T dep, int numSamples, int sampleIndex) noexcept
{
    if (src <= 0 || src > lastSource || dep == T (0))
        return T (0);

    if (src <= numConstantSources)
    {
        if (sourceRow.getNumChannels() < 1 || (int) sourceRow.getNumSamples() < src)
            return T (0);

        return dep * sourceRow.getSample (0, src - 1);
    }

    const auto channel = (size_t) (src - firstSignalSource);
    const auto length = (int) modBlock.getNumSamples();

    if (channel >= modBlock.getNumChannels() || length <= 0)
        return T (0);

    const auto* data = modBlock.getChannelPointer (channel);

    if (sampleIndex >= 0)
    {
        // A late index repeats the last valid sample instead of reading past the data.
        const int last = std::min (numSamples, length) - 1;
        return dep * data[std::clamp (sampleIndex, 0, std::max (last, 0))];
    }

    // A negative index takes the highest value of the whole block, by sign and not by magnitude:
    // -0.8 and 0.1 give 0.1. A negative depth scales that same value.
    return dep * juce::FloatVectorOperations::findMaximum (data, length);
}
} // namespace

template <typename T>
T getModSig (juce::dsp::AudioBlock<T>& modBlock, juce::dsp::AudioBlock<T>& sourceRow,
             int src1, T dep1, int src2, T dep2, int numSamples, int sampleIndex) noexcept
{
    const T sum = slotValue (modBlock, sourceRow, src1, dep1, numSamples, sampleIndex)
                + slotValue (modBlock, sourceRow, src2, dep2, numSamples, sampleIndex);
    // Two full slots could add up to 2; the limit keeps the sum just inside -1..1.
    return std::clamp (sum, T (-0.999999), T (0.999999));
}

// The source row comes before the modulation block here, the reverse of getModSig. Both have one
// type, so the compiler won't catch a swap. Only channel 0 of the target changes, and the sum is
// not limited.
template <typename T>
void addModSig (juce::dsp::AudioBlock<T>& target, juce::dsp::AudioBlock<T>& sourceRow,
                juce::dsp::AudioBlock<T>& modBlock, int src, T depth) noexcept
{
    if (src <= 0 || src > lastSource || depth == T (0) || target.getNumChannels() < 1)
        return;

    auto* out = target.getChannelPointer (0);

    if (src <= numConstantSources)
    {
        if (sourceRow.getNumChannels() < 1 || (int) sourceRow.getNumSamples() < src)
            return;

        juce::FloatVectorOperations::add (out, depth * sourceRow.getSample (0, src - 1),
                                          (int) target.getNumSamples());
        return;
    }

    const auto channel = (size_t) (src - firstSignalSource);
    if (channel >= modBlock.getNumChannels())
        return;

    // A shorter modulation block leaves the rest of the target as it was.
    const int n = (int) std::min (target.getNumSamples(), modBlock.getNumSamples());
    juce::FloatVectorOperations::addWithMultiply (out, modBlock.getChannelPointer (channel), depth, n);
}

template float getModSig<float> (juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>&,
                                 int, float, int, float, int, int) noexcept;
template void addModSig<float> (juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>&,
                                juce::dsp::AudioBlock<float>&, int, float) noexcept;

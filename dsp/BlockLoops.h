#pragma once

#include <juce_dsp/juce_dsp.h>
#include <algorithm>

namespace zu::zudsp
{

/** Calls fn (channelData, channel) for channels 0 .. maxChannels - 1 of the block, as far as
    the block has them. Templated on the callable so the per-sample work stays inline. */
template <typename T, typename Fn>
inline void forEachChannel (const juce::dsp::AudioBlock<T>& block, size_t maxChannels, Fn&& fn) noexcept
{
    const auto numChannels = std::min<size_t> (block.getNumChannels(), maxChannels);

    for (size_t c = 0; c < numChannels; ++c)
        fn (block.getChannelPointer (c), static_cast<int> (c));
}

/** Replaces the first numSamples samples of those channels in place by fn (sample, channel). */
template <typename T, typename Fn>
inline void processInPlace (const juce::dsp::AudioBlock<T>& block, size_t maxChannels, size_t numSamples, Fn&& fn) noexcept
{
    forEachChannel (block, maxChannels, [&] (T* data, int channel) noexcept
    {
        for (size_t i = 0; i < numSamples; ++i)
            data[i] = fn (data[i], channel);
    });
}

} // namespace zu::zudsp

#pragma once

#include <juce_dsp/juce_dsp.h>
#include <algorithm>
#include <cmath>
#include <limits>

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

/** Limits samples to [-limit, limit] in place; a sample that is not finite, which no path
    should make, leaves as silence rather than as a full-scale sample at the limit. */
inline void clipToFinite (float* data, int numSamples, float limit) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float v = data[i];
        const bool finite = std::abs (v) <= std::numeric_limits<float>::max();
        data[i] = finite ? std::min (limit, std::max (-limit, v)) : 0.0f;
    }
}

} // namespace zu::zudsp

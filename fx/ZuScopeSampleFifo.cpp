#include "fx/ZuScopeSampleFifo.h"

#include <algorithm>

ZuScopeSampleFifo::Channel::Channel() : store ((size_t) fifoSize, true) {}

ZuScopeSampleFifo::ZuScopeSampleFifo()
{
    setNumChannels (1);
}

void ZuScopeSampleFifo::setNumChannels (int n)
{
    channels.clear();
    for (int i = 0; i < juce::jmax (1, n); ++i)
        channels.add (new Channel());
}

void ZuScopeSampleFifo::write (Channel& ch, const float* src, int numSamples) noexcept
{
    const auto w = ch.fifo.write (juce::jmin (numSamples, ch.fifo.getFreeSpace()));
    if (w.blockSize1 > 0) std::copy_n (src, w.blockSize1, ch.store.get() + w.startIndex1);
    if (w.blockSize2 > 0) std::copy_n (src + w.blockSize1, w.blockSize2, ch.store.get() + w.startIndex2);
}

void ZuScopeSampleFifo::addSamples (const float* samples, int numSamples) noexcept
{
    if (samples != nullptr && numSamples > 0 && channels.size() > 0)
        write (*channels.getUnchecked (0), samples, numSamples);
    newSamples = true;
}

void ZuScopeSampleFifo::addSamples (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = juce::jmin (channels.size(), buffer.getNumChannels());
    for (int c = 0; c < n; ++c)
        write (*channels.getUnchecked (c), buffer.getReadPointer (c), buffer.getNumSamples());
    newSamples = true;
}

void ZuScopeSampleFifo::addSamples (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const int n = juce::jmin (channels.size(), (int) block.getNumChannels());
    for (int c = 0; c < n; ++c)
        write (*channels.getUnchecked (c), block.getChannelPointer ((size_t) c), (int) block.getNumSamples());
    newSamples = true;
}

int ZuScopeSampleFifo::readWaiting (int channel, float* dest) noexcept
{
    if (! juce::isPositiveAndBelow (channel, channels.size()))
        return 0;

    auto& ch = *channels.getUnchecked (channel);
    const auto r = ch.fifo.read (ch.fifo.getNumReady());
    if (r.blockSize1 > 0) std::copy_n (ch.store.get() + r.startIndex1, r.blockSize1, dest);
    if (r.blockSize2 > 0) std::copy_n (ch.store.get() + r.startIndex2, r.blockSize2, dest + r.blockSize1);
    return r.blockSize1 + r.blockSize2;
}

int ZuScopeSampleFifo::getNumSamplesWaiting (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, channels.size()) ? channels.getUnchecked (channel)->fifo.getNumReady() : 0;
}

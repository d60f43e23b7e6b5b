#pragma once

#include <juce_dsp/juce_dsp.h>
#include <gtest/gtest.h>

namespace vantor::test
{
/** The sample types the templated primitives are built for; each typed suite runs both. */
using SampleTypes = ::testing::Types<float, double>;

/** Fixture of those typed suites; the tests keep their state local, so it holds nothing. */
template <typename T>
class SampleTypeTest : public ::testing::Test
{
};

/** A stereo stream at the given rate, prepared for blocks of at most maxBlock samples. */
inline juce::dsp::ProcessSpec specAt (double rate, int maxBlock = 512)
{
    return { rate, (juce::uint32) maxBlock, 2 };
}

/** A cleared block that owns its samples, for feeding primitives that work in place. */
template <typename T>
struct Buffer
{
    Buffer (int numChannels, int numSamples) : block (storage, (size_t) numChannels, (size_t) numSamples) { block.clear(); }

    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<T> block;
};
} // namespace vantor::test

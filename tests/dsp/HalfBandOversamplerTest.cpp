#include "dsp/HalfBandOversampler.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace
{
// The reference: JUCE's oversampler with the same single normal-quality IIR stage.
std::unique_ptr<juce::dsp::Oversampling<float>> makeReference (int channels, int maxBlock)
{
    auto os = std::make_unique<juce::dsp::Oversampling<float>> (
        (size_t) channels, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
    os->initProcessing ((size_t) maxBlock);
    return os;
}
} // namespace

// Up, an in-place change of the upsampled signal, and down, over blocks of varying length:
// every lane must match JUCE's per-channel result sample for sample, and the latency too.
TEST (HalfBandOversampler, MatchesJuceStagePerChannelOverBlocks)
{
    constexpr int channels = 3, maxBlock = 256;
    HalfBandOversampler lanes;
    lanes.prepare (channels, maxBlock);
    auto reference = makeReference (channels, maxBlock);
    ASSERT_NE (reference, nullptr);
    EXPECT_FLOAT_EQ (lanes.getLatencyInSamples(), reference->getLatencyInSamples());

    std::mt19937 rng (7);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    juce::AudioBuffer<float> in (channels, maxBlock), outA (channels, maxBlock), outB (channels, maxBlock);

    for (const int n : { 256, 1, 17, 256, 100, 64 })
    {
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                in.setSample (c, i, c == 2 ? 0.5f + 0.5f * dist (rng) : 3.0f * dist (rng));

        const float* inputs[channels] { in.getReadPointer (0), in.getReadPointer (1), in.getReadPointer (2) };
        auto upA = lanes.processSamplesUp (inputs, n);
        juce::dsp::AudioBlock<float> inBlock (in.getArrayOfWritePointers(), (size_t) channels, (size_t) n);
        auto upB = reference->processSamplesUp (juce::dsp::AudioBlock<const float> (inBlock));
        ASSERT_EQ (upA.getNumSamples(), (size_t) (2 * n));

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < 2 * n; ++i)
            {
                ASSERT_EQ (upA.getSample (c, i), upB.getSample (c, i)) << "up, channel " << c << " sample " << i;
                // What a filter between the two passes would do.
                upA.setSample (c, i, std::tanh (upA.getSample (c, i)));
                upB.setSample (c, i, std::tanh (upB.getSample (c, i)));
            }

        juce::dsp::AudioBlock<float> a (outA.getArrayOfWritePointers(), (size_t) channels, (size_t) n);
        juce::dsp::AudioBlock<float> b (outB.getArrayOfWritePointers(), (size_t) channels, (size_t) n);
        lanes.processSamplesDown (a);
        reference->processSamplesDown (b);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "down, channel " << c << " sample " << i;
    }
}

// Clearing some lanes leaves the others' history alone; a silent input then decays to zero
// on the cleared lanes at once.
TEST (HalfBandOversampler, ResetClearsOnlyTheChosenLanes)
{
    HalfBandOversampler os;
    os.prepare (2, 64);
    juce::AudioBuffer<float> in (2, 64);
    in.clear();
    for (int i = 0; i < 64; ++i)
        in.setSample (0, i, 1.0f), in.setSample (1, i, 1.0f);

    const float* inputs[2] { in.getReadPointer (0), in.getReadPointer (1) };
    os.processSamplesUp (inputs, 64);
    os.reset (1, 1);

    in.clear();
    auto up = os.processSamplesUp (inputs, 4);
    EXPECT_NE (up.getSample (0, 0), 0.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (up.getSample (1, i), 0.0f);
}

#include "dsp/HalfBandOversampler.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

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
    // Two to four channels: the lanes run together, four samples at a time where they can.
    for (const int channels : { 3, 2, 4 })
    {
        constexpr int maxBlock = 256;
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

            const float* inputs[4] {};
            for (int c = 0; c < channels; ++c)
                inputs[c] = in.getReadPointer (c);
            auto upA = lanes.processSamplesUp (inputs, n);
            juce::dsp::AudioBlock<float> inBlock (in.getArrayOfWritePointers(), (size_t) channels, (size_t) n);
            auto upB = reference->processSamplesUp (juce::dsp::AudioBlock<const float> (inBlock));
            ASSERT_EQ (upA.getNumSamples(), (size_t) (2 * n));

            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < 2 * n; ++i)
                {
                    ASSERT_EQ (upA.getSample (c, i), upB.getSample (c, i)) << channels << " channels, up, channel " << c << " sample " << i;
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
                    ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << channels << " channels, down, channel " << c << " sample " << i;
        }
    }
}

// The voice filter's use: a stereo pair and a control signal go up together, only the pair
// comes down (the pair then shares each register between its two paths). Both passes must
// match JUCE's per channel, sample for sample, over blocks of every remainder length.
TEST (HalfBandOversampler, StereoPairDownFromThreeLanesMatchesJuce)
{
    constexpr int maxBlock = 256;
    HalfBandOversampler lanes;
    lanes.prepare (3, maxBlock);
    auto reference = makeReference (3, maxBlock);

    std::mt19937 rng (11);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    juce::AudioBuffer<float> in (3, maxBlock), outA (2, maxBlock), outB (2, maxBlock);

    for (const int n : { 256, 3, 1, 18, 255, 64, 2, 7 })
    {
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < n; ++i)
                in.setSample (c, i, 4.0f * dist (rng));

        const float* inputs[3] { in.getReadPointer (0), in.getReadPointer (1), in.getReadPointer (2) };
        auto upA = lanes.processSamplesUp (inputs, n);
        juce::dsp::AudioBlock<float> inBlock (in.getArrayOfWritePointers(), 3, (size_t) n);
        auto upB = reference->processSamplesUp (juce::dsp::AudioBlock<const float> (inBlock));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 2 * n; ++i)
            {
                upA.setSample (c, i, std::tanh (upA.getSample (c, i)));
                upB.setSample (c, i, std::tanh (upB.getSample (c, i)));
            }

        juce::dsp::AudioBlock<float> a (outA.getArrayOfWritePointers(), 2, (size_t) n);
        juce::dsp::AudioBlock<float> b (outB.getArrayOfWritePointers(), 2, (size_t) n);
        lanes.processSamplesDown (a);
        reference->processSamplesDown (b);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "block " << n << ", channel " << c << " sample " << i;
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

// Chains of stages against JUCE's oversampler of the same order, used the way the oscillator
// sections use them: a signal brought up through every stage, and a signal rendered straight
// into the top stage's buffer and brought down (JUCE: up from silence, then overwritten).
// Both must match sample for sample over blocks of varying length.
TEST (HalfBandOversampler, ChainOfStagesMatchesJuceOfThatOrder)
{
    constexpr int maxBlock = 128;

    for (const int order : { 1, 2 })
    {
        std::vector<HalfBandOversampler> upChain ((size_t) order), downChain ((size_t) order);
        for (int st = 0; st < order; ++st)
        {
            upChain[(size_t) st].prepare (1, maxBlock << st, st);
            downChain[(size_t) st].prepare (1, maxBlock << st, st);
        }

        const auto makeJuce = [order]
        {
            auto os = std::make_unique<juce::dsp::Oversampling<float>> (
                1, (size_t) order, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
            os->initProcessing ((size_t) maxBlock);
            return os;
        };
        auto juceUp = makeJuce(), juceDown = makeJuce();

        std::mt19937 rng (11);
        std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
        juce::AudioBuffer<float> in (1, maxBlock), silent (1, maxBlock), outA (1, maxBlock), outB (1, maxBlock);
        silent.clear();

        for (const int n : { 128, 3, 77, 128, 1, 64 })
        {
            const int high = n << order;
            for (int i = 0; i < n; ++i)
                in.setSample (0, i, 2.0f * dist (rng));

            // Up through every stage.
            const float* src = in.getReadPointer (0);
            auto upA = upChain[0].processSamplesUp (&src, n);
            for (int st = 1; st < order; ++st)
            {
                const float* lower = upA.getChannelPointer (0);
                upA = upChain[(size_t) st].processSamplesUp (&lower, n << st);
            }
            juce::dsp::AudioBlock<float> inBlock (in.getArrayOfWritePointers(), 1, (size_t) n);
            auto upB = juceUp->processSamplesUp (juce::dsp::AudioBlock<const float> (inBlock));
            ASSERT_EQ ((int) upA.getNumSamples(), high);
            ASSERT_EQ ((int) upB.getNumSamples(), high);
            for (int i = 0; i < high; ++i)
                ASSERT_EQ (upA.getSample (0, i), upB.getSample (0, i)) << "order " << order << ", up sample " << i;

            // Rendered at the top rate, then down through every stage.
            auto topA = downChain[(size_t) (order - 1)].getUpsampledBlock (n << (order - 1));
            juce::dsp::AudioBlock<float> silentBlock (silent.getArrayOfWritePointers(), 1, (size_t) n);
            auto topB = juceDown->processSamplesUp (juce::dsp::AudioBlock<const float> (silentBlock));
            ASSERT_EQ ((int) topA.getNumSamples(), high);
            for (int i = 0; i < high; ++i)
            {
                const float v = std::sin (0.05f * (float) i) + 0.3f * dist (rng);
                topA.setSample (0, i, v);
                topB.setSample (0, i, v);
            }

            for (int st = order - 1; st > 0; --st)
            {
                auto lower = downChain[(size_t) (st - 1)].getUpsampledBlock (n << (st - 1));
                downChain[(size_t) st].processSamplesDown (lower);
            }
            juce::dsp::AudioBlock<float> a (outA.getArrayOfWritePointers(), 1, (size_t) n);
            juce::dsp::AudioBlock<float> b (outB.getArrayOfWritePointers(), 1, (size_t) n);
            downChain[0].processSamplesDown (a);
            juceDown->processSamplesDown (b);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << "order " << order << ", down sample " << i;
        }
    }
}

// Lanes brought down together, some of them idle in some blocks: each active lane must match a
// one-channel oversampler of its own, and an idle lane must resume exactly where it stopped,
// as its own oversampler does when it is simply not called.
TEST (HalfBandOversampler, IdleLanesKeepTheirStatesWhenDownsampledTogether)
{
    constexpr int lanes = 4, maxBlock = 64;
    HalfBandOversampler together;
    together.prepare (lanes, maxBlock);
    std::array<HalfBandOversampler, lanes> alone;
    for (auto& os : alone)
        os.prepare (1, maxBlock);

    std::mt19937 rng (5);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    juce::AudioBuffer<float> outTogether (lanes, maxBlock), outAlone (lanes, maxBlock);

    for (const unsigned mask : { 0xFu, 0x5u, 0x0u, 0xAu, 0x1u, 0xFu, 0x6u, 0xFu })
    {
        const int n = 13 + (int) mask * 3;
        auto high = together.getUpsampledBlock (n);
        float* outs[lanes] {};
        for (int c = 0; c < lanes; ++c)
        {
            auto own = alone[(size_t) c].getUpsampledBlock (n);
            for (int i = 0; i < 2 * n; ++i)
            {
                const float v = dist (rng);
                high.setSample (c, i, v);
                own.setSample (0, i, v);
            }
            outs[c] = outTogether.getWritePointer (c);
        }

        together.processSamplesDown (outs, n, mask);
        for (int c = 0; c < lanes; ++c)
        {
            if (((mask >> c) & 1u) == 0)
                continue;
            juce::dsp::AudioBlock<float> dest (outAlone.getArrayOfWritePointers() + c, 1, (size_t) n);
            alone[(size_t) c].processSamplesDown (dest);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (outTogether.getSample (c, i), outAlone.getSample (c, i)) << "mask " << mask << ", lane " << c << ", sample " << i;
        }
    }
}

// Two oversamplers brought down in one pass must leave, block after block, the outputs and
// states that two separate calls leave, bit for bit: over odd lengths and single samples, two
// blocks of different lengths, and blocks that cannot go together (three channels, whose
// third lane then keeps the pair from packing for as long as its state is not at rest).
TEST (HalfBandOversampler, PairDownsamplesAsTwoCallsDo)
{
    constexpr int maxBlock = 256;
    HalfBandOversampler pair[2], apart[2];
    for (auto* os : { &pair[0], &pair[1], &apart[0], &apart[1] })
        os->prepare (3, maxBlock);

    std::mt19937 rng (11);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    juce::AudioBuffer<float> outPair[2] { { 3, maxBlock }, { 3, maxBlock } };
    juce::AudioBuffer<float> outApart[2] { { 3, maxBlock }, { 3, maxBlock } };

    struct Block { int lengthA, lengthB, channelsA; };
    const Block blocks[] { { 256, 256, 2 }, { 13, 13, 2 }, { 1, 1, 2 }, { 4, 4, 2 }, { 64, 31, 2 },
                           { 97, 97, 3 }, { 97, 97, 2 }, { 256, 256, 2 }, { 7, 7, 2 } };

    for (size_t b = 0; b < std::size (blocks); ++b)
    {
        const int lengths[] { blocks[b].lengthA, blocks[b].lengthB };
        for (int u = 0; u < 2; ++u)
        {
            auto high = pair[u].getUpsampledBlock (lengths[u]);
            auto twin = apart[u].getUpsampledBlock (lengths[u]);
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < 2 * lengths[u]; ++i)
                {
                    const float v = dist (rng) * (b == 7 ? 1.0e-9f : 1.0f);   // one block near the snap level
                    high.setSample (c, i, v);
                    twin.setSample (c, i, v);
                }
        }

        juce::dsp::AudioBlock<float> pairBlocks[2], apartBlocks[2];
        for (int u = 0; u < 2; ++u)
        {
            const auto channels = (size_t) (u == 0 ? blocks[b].channelsA : 2);
            pairBlocks[u] = juce::dsp::AudioBlock<float> (outPair[u]).getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) lengths[u]);
            apartBlocks[u] = juce::dsp::AudioBlock<float> (outApart[u]).getSubsetChannelBlock (0, channels).getSubBlock (0, (size_t) lengths[u]);
        }

        HalfBandOversampler::processSamplesDownPair (pair[0], pairBlocks[0], pair[1], pairBlocks[1]);
        apart[0].processSamplesDown (apartBlocks[0]);
        apart[1].processSamplesDown (apartBlocks[1]);

        for (int u = 0; u < 2; ++u)
            for (size_t c = 0; c < pairBlocks[u].getNumChannels(); ++c)
                ASSERT_EQ (std::memcmp (pairBlocks[u].getChannelPointer (c), apartBlocks[u].getChannelPointer (c),
                                        sizeof (float) * (size_t) lengths[u]), 0)
                    << "block " << b << ", unit " << u << ", channel " << c;
    }
}

// Two three-channel oversamplers taken up in one pass must give, block after block, the
// outputs that two separate calls give, bit for bit, and leave the states that a later
// separate call continues from: with both pairs alike (channels 0 and 1 equal), with one or
// neither pair alike, with alike samples arriving while the lanes' states still differ from an
// earlier block that was not alike or from a reset of the stereo lanes, near the states' flush
// level; over odd lengths and single samples, for designs with an extra direct stage and
// without one.
TEST (HalfBandOversampler, PairUpsamplesAsTwoCallsDo)
{
    constexpr int maxBlock = 256;

    // Per block: length, whether channel 1 repeats channel 0 in each unit, the input's scale,
    // whether unit A's stereo lanes are reset first, and whether the pair goes up together.
    struct Block { int length; bool alikeA, alikeB; float scale; bool resetA, together; };
    const Block blocks[] {
        { 256, true, true, 1.0f, false, true },   { 13, true, true, 1.0f, false, true },
        { 1, true, true, 1.0f, false, true },     { 64, true, false, 1.0f, false, true },
        { 97, true, true, 1.0f, false, true },    { 3, true, true, 1.0f, false, true },
        { 256, false, true, 1.0f, false, true },  { 255, false, false, 1.0f, false, true },
        { 1, false, false, 1.0f, false, true },   { 2, false, true, 1.0f, false, true },
        { 5, false, false, 1.0f, true, true },    { 31, true, true, 1.0f, false, true },
        { 77, false, false, 1.0e-9f, false, true }, { 40, false, false, 1.0e-9f, false, true },
        { 19, true, false, 1.0f, true, true },    { 200, false, false, 1.0f, false, false },
        { 256, true, true, 1.0f, false, true },   { 9, true, true, 1.0f, false, false },
    };

    for (int stage = 0; stage < 3; ++stage)
    {
        HalfBandOversampler pair[2], apart[2];
        for (auto* os : { &pair[0], &pair[1], &apart[0], &apart[1] })
            os->prepare (3, maxBlock, stage);

        std::mt19937 rng (17);
        std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
        std::vector<float> input[2][3];
        for (auto& unit : input)
            for (auto& channel : unit)
                channel.resize (maxBlock);

        for (size_t b = 0; b < std::size (blocks); ++b)
        {
            const auto& block = blocks[b];
            const int n = block.length;
            const bool alike[] { block.alikeA, block.alikeB };
            const float* inputs[2][3];
            for (int u = 0; u < 2; ++u)
            {
                for (int c = 0; c < 3; ++c)
                    for (int i = 0; i < n; ++i)
                        input[u][c][(size_t) i] = c == 1 && alike[u] ? input[u][0][(size_t) i] : block.scale * dist (rng);
                for (int c = 0; c < 3; ++c)
                    inputs[u][c] = input[u][c].data();
            }

            if (block.resetA)
            {
                pair[0].reset (0, 2);
                apart[0].reset (0, 2);
            }

            if (block.together)
            {
                HalfBandOversampler::processSamplesUpPair (pair[0], inputs[0], pair[1], inputs[1], n);
            }
            else
            {
                pair[0].processSamplesUp (inputs[0], n);
                pair[1].processSamplesUp (inputs[1], n);
            }

            for (int u = 0; u < 2; ++u)
            {
                const auto twin = apart[u].processSamplesUp (inputs[u], n);
                const auto mine = pair[u].getUpsampledBlock (n);
                for (size_t c = 0; c < 3; ++c)
                    ASSERT_EQ (std::memcmp (mine.getChannelPointer (c), twin.getChannelPointer (c), sizeof (float) * 2 * (size_t) n), 0)
                        << "stage " << stage << ", block " << b << ", unit " << u << ", channel " << c;
            }
        }
    }
}

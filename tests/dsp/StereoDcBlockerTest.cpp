#include "dsp/StereoDcBlocker.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace
{
// The per-channel loop the blocker replaces, one channel after the other.
struct ScalarDcBlocker
{
    float x1 = 0.0f, y1 = 0.0f, coef = StereoDcBlocker::defaultCoef;

    void process (float* x, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const float in = x[i];
            const float y = in - x1 + coef * y1;
            x1 = in;
            y1 = y;
            x[i] = y;
        }
        x1 = std::abs (x1) < StereoDcBlocker::tinyState ? 0.0f : x1;
        y1 = std::abs (y1) < StereoDcBlocker::tinyState ? 0.0f : y1;
    }
};

// Noise with a DC offset, then silence long enough for the states to reach the flush level.
std::vector<float> signal (unsigned seed, int length)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> x ((size_t) length, 0.0f);
    for (int i = 0; i < length / 2; ++i)
        x[(size_t) i] = 0.3f + dist (rng);
    return x;
}
} // namespace

// Blocks of every length class (0, 1, tails after groups of four) over a signal that ends in a
// long decay, so the block-end flush is crossed too. Each channel has its own coefficient so
// lanes that were swapped or shared would show.
TEST (StereoDcBlocker, MatchesThePerChannelLoopBitForBit)
{
    constexpr int length = 40000;
    const std::array<float, 4> coefs { 0.996f, 0.995f, 0.99f, 0.9f };
    const int blockSizes[] = { 256, 0, 1, 3, 4, 5, 7, 64, 255, 513 };

    std::array<std::vector<float>, 4> ref, pair, sideBySide;
    for (size_t c = 0; c < 4; ++c)
        ref[c] = pair[c] = sideBySide[c] = signal (11u + (unsigned) c, length);

    std::array<ScalarDcBlocker, 4> scalar;
    StereoDcBlocker a, b, alone;
    for (size_t c = 0; c < 4; ++c)
        scalar[c].coef = coefs[c];
    a.coef = alone.coef = { coefs[0], coefs[1] };
    b.coef = { coefs[2], coefs[3] };

    for (int pos = 0, k = 0; pos < length; ++k)
    {
        const int n = std::min (blockSizes[(size_t) k % std::size (blockSizes)], length - pos);
        for (size_t c = 0; c < 4; ++c)
            scalar[c].process (ref[c].data() + pos, n);
        alone.process (pair[0].data() + pos, pair[1].data() + pos, n);
        StereoDcBlocker::processSideBySide (a, sideBySide[0].data() + pos, sideBySide[1].data() + pos,
                                            b, sideBySide[2].data() + pos, sideBySide[3].data() + pos, n);
        pos += n;
    }

    for (size_t c = 0; c < 4; ++c)
        for (int i = 0; i < length; ++i)
        {
            ASSERT_EQ (sideBySide[c][(size_t) i], ref[c][(size_t) i]) << "channel " << c << " sample " << i;
            if (c < 2)
            {
                ASSERT_EQ (pair[c][(size_t) i], ref[c][(size_t) i]) << "channel " << c << " sample " << i;
            }
        }

    // The decay went below the flush level, so every state ends exactly at 0, as the loop's does.
    EXPECT_EQ (a.y1, (std::array<float, 2> { scalar[0].y1, scalar[1].y1 }));
    EXPECT_EQ (b.y1, (std::array<float, 2> { scalar[2].y1, scalar[3].y1 }));
    EXPECT_EQ (scalar[3].y1, 0.0f);
}

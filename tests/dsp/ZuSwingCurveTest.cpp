/*
 * Checks the mapping from a shuffle amount to a swing depth and swing point against worked values,
 * then its limits, its rise and its special middle. The swinger is fed the same depth to confirm
 * that both classes agree on the point.
 */
#include "dsp/ZuSwingCurve.h"
#include "dsp/ZuSwinger.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using zu::zudsp::ZuSwingCurve;

TEST (ZuSwingCurve, ShuffleGivesTheSwingPointsOfTheLaw)
{
    struct Case { float shuffle; float depth; float point; };
    const Case cases[] = {
        { -1.0f, 0.2f, 0.6f },              // off-step early
        { -0.5f, 0.2530330f, 0.6795495f },
        { 0.5f, 0.5530330f, 1.1295495f },
        { 1.0f, 0.8f, 1.5f },               // off-step late
        { -0.01f, 0.4925562f, 1.0388342f }, // just below the middle: slightly late
        { -5.0f, 0.2f, 0.6f },              // limited to -1..1
        { 5.0f, 0.8f, 1.5f },
    };

    // The rows fit point = 0.3 + 1.5 x depth: shuffle 0.5 has depth 0.553 and so point 1.1295.
    for (const auto& c : cases)
    {
        EXPECT_NEAR (ZuSwingCurve::depthForShuffle (c.shuffle), c.depth, 1.0e-5f) << c.shuffle;
        EXPECT_NEAR (ZuSwingCurve::swingPointForShuffle (c.shuffle), c.point, 1.0e-5f) << c.shuffle;
    }
}

TEST (ZuSwingCurve, ExactlyZeroAndNanAreStraightAndTheCurveRises)
{
    EXPECT_TRUE (ZuSwingCurve::isStraight (0.0f));
    EXPECT_TRUE (ZuSwingCurve::isStraight (std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE (ZuSwingCurve::isStraight (1.0e-6f));
    // Exactly zero stands apart from that line, which would give 1.05 at depth 0.5.
    EXPECT_FLOAT_EQ (ZuSwingCurve::swingPointForShuffle (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (ZuSwingCurve::shuffleFromUnitControl (0.5f), 0.0f);

    // Starts below the lowest depth, so the first comparison holds; equal neighbours are accepted.
    float previous = 0.0f;
    for (int i = -100; i <= 100; ++i)
    {
        const float d = ZuSwingCurve::depthForShuffle ((float) i / 100.0f);
        EXPECT_GE (d, previous);
        EXPECT_GE (d, 0.2f);
        EXPECT_LE (d, 0.8f);
        previous = d;
    }

    // The swinger takes the depth and lands on the same swing point.
    zu::zudsp::ZuSwinger<float> swinger;
    swinger.setSwingDepth (ZuSwingCurve::depthForShuffle (-0.5f));
    EXPECT_NEAR (swinger.getSwingPoint(), ZuSwingCurve::swingPointForShuffle (-0.5f), 1.0e-5f);
}

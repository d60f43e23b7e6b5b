#include "gui/foundation/KnobPathHelper.h"
#include "gui/modulation/LfoWavePath.h"
#include "gui/foundation/PathTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // The corner marks as users see them: from the end of the vertical arm to the corner
    // and out along the horizontal arm, top-left, bottom-left, top-right, bottom-right.
    std::vector<std::vector<juce::Point<float>>> cornerMarks (float arm)
    {
        return { { { 0, arm }, { 0, 0 }, { arm, 0 } },
                 { { 0, 100 - arm }, { 0, 100 }, { arm, 100 } },
                 { { 100, arm }, { 100, 0 }, { 100 - arm, 0 } },
                 { { 100, 100 - arm }, { 100, 100 }, { 100 - arm, 100 } } };
    }
}

TEST (KnobPathHelper, FramesAreFourOpenCornerMarksFillingTheBox)
{
    const KnobPathHelper helper;
    const struct { const char* name; juce::Path path; float arm; } frames[] = {
        { "frame", helper.getFramePath(), 10.0f },
        { "modulation frame", helper.getModFramePath(), 20.0f },
    };

    for (const auto& f : frames)
    {
        SCOPED_TRACE (f.name);
        EXPECT_EQ (f.path.getBounds(), juce::Rectangle<float> (0, 0, 100, 100));

        const auto subs = subPathsOf (f.path);
        const auto expected = cornerMarks (f.arm);
        ASSERT_EQ (subs.size(), expected.size());

        for (size_t i = 0; i < subs.size(); ++i)
        {
            EXPECT_FALSE (subs[i].closed) << "corner " << i;
            EXPECT_EQ (subs[i].points, expected[i]) << "corner " << i;
        }
    }
}

TEST (LfoWavePath, IconsSpanTheirBoxesAsTheWaveformsNeed)
{
    const LfoWavePath waves;
    // Bounds of each icon in the 100-unit box: the hump overhangs both sides and peaks at
    // the top edge, the square leaves a margin of 10 on both sides, the rest span the width.
    const struct { int index; float left, right, top, bottom; } cases[] = {
        { 0, -11.0f, -11.0f + 1.22f * 99.0f, 0.0f, 93.0f },
        { 1, 0, 100, 20, 93 }, { 2, 0, 100, 20, 93 }, { 3, 0, 99, 20, 93 },
        { 4, 0, 100, 20, 93 }, { 5, 10, 90, 25, 85 }, { 6, 0, 100, 20, 93 }, { 7, 0, 100, 20, 93 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        const auto path = waves.getWavePath (c.index);
        ASSERT_TRUE (allFinite (path));
        const auto subs = subPathsOf (path);
        ASSERT_EQ (subs.size(), 1u);
        EXPECT_FALSE (subs[0].closed);

        const auto b = path.getBounds();
        EXPECT_NEAR (b.getX(), c.left, 0.01f);
        EXPECT_NEAR (b.getRight(), c.right, 0.01f);
        EXPECT_NEAR (b.getY(), c.top, 0.01f);
        EXPECT_NEAR (b.getBottom(), c.bottom, 0.01f);
    }

    EXPECT_TRUE (waves.getWavePath (-1).isEmpty());
    EXPECT_TRUE (waves.getWavePath (LfoWavePath::numWaves).isEmpty());
}

TEST (LfoWavePath, HumpKeepsItsOverhangWhenFittedIntoASquare)
{
    const LfoWavePath waves;
    const juce::Rectangle<float> box (0, 0, 40, 40);
    auto hump = waves.getWavePath (0);
    hump.applyTransform (hump.getTransformToScaleToFit (box, true));

    // Wider than tall, the hump is fitted by its overhanging width (about 121 units into
    // 40 pixels), so it comes out flatter than the box, centred in it.
    const auto b = hump.getBounds();
    EXPECT_NEAR (b.getWidth(), 40.0f, 0.01f);
    EXPECT_NEAR (b.getHeight(), 40.0f * 93.0f / (1.22f * 99.0f), 0.05f);
    EXPECT_NEAR (b.getCentreY(), 20.0f, 0.01f);
}

TEST (LfoWavePath, CurvesAndZigZagRunTheirWay)
{
    const LfoWavePath waves;

    // The S-curve rises all the way (y falls) and its halves meet at mid height at x = 50.
    const auto s = subPathsOf (waves.getWavePath (3))[0].points;
    ASSERT_EQ (s.size(), 100u);
    EXPECT_TRUE (std::is_sorted (s.begin(), s.end(), [] (auto a, auto b) { return a.y > b.y; }));
    EXPECT_NEAR (s[50].x, 50.0f, 1e-4f);
    EXPECT_NEAR (s[50].y, 56.5f, 0.01f);

    // The zig-zag goes up, down, up: each leg reverses the vertical direction.
    const auto z = subPathsOf (waves.getWavePath (4))[0].points;
    ASSERT_EQ (z.size(), 4u);
    EXPECT_LT (z[1].y, z[0].y);
    EXPECT_GT (z[2].y, z[1].y);
    EXPECT_LT (z[3].y, z[2].y);

    // The hump peaks at the top of the box halfway along its points.
    const auto hump = subPathsOf (waves.getWavePath (0))[0].points;
    ASSERT_EQ (hump.size(), 101u);
    EXPECT_NEAR (hump[51].y, 0.0f, 1e-4f);
}

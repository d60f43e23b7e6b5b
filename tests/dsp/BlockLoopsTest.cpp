#include <gtest/gtest.h>

#include "dsp/BlockLoops.h"

#include <cmath>
#include <limits>
#include <vector>

// The output's last stage: samples within the limit pass untouched, louder ones stop at it,
// and a sample that is not finite leaves as silence rather than as a full-scale one.
TEST (BlockLoops, ClipToFiniteLimitsAndSilencesWhatIsNotFinite)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct { float in, out; } cases[] = {
        { 0.0f, 0.0f },   { 0.5f, 0.5f },     { -29.99f, -29.99f }, { 30.0f, 30.0f },
        { 31.0f, 30.0f }, { -1.0e30f, -30.0f }, { std::nanf (""), 0.0f }, { -std::nanf (""), 0.0f },
        { inf, 0.0f },    { -inf, 0.0f },     { 1.0e-40f, 1.0e-40f },
    };

    // Every case at every position of a block long enough for the vector loop and its tail.
    for (size_t at = 0; at < 19; ++at)
        for (const auto& c : cases)
        {
            std::vector<float> block (19, 1.0f);
            block[at] = c.in;
            zu::zudsp::clipToFinite (block.data(), (int) block.size(), 30.0f);
            for (size_t i = 0; i < block.size(); ++i)
                EXPECT_EQ (block[i], i == at ? c.out : 1.0f) << c.in << " at " << at;
        }
}

#include "synth/PolyBlep2.h"
#include "synth/PolyBlepSawPulse.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

TEST (PolyBlepSawPulse, FirstCallEmitsMinusOne)
{
    PolyBlepSawPulse a, b;
    float out = 0.0f, phase = 0.2f;
    a.processSample (0.3f, 0.1f, 0.5f, 0.5f, &out);
    EXPECT_EQ (out, -1.0f);
    b.processSample2 (phase, 0.1f, 0.5f, 0.01f, 0.5f, 0.5f, &out);
    EXPECT_EQ (out, -1.0f);
}

TEST (PolyBlepSawPulse, SawCorrectsBothSidesOfEveryWrap)
{
    // A steady saw at increment 0.07: the sample before a wrap at fraction d carries -d^2/2,
    // the one after +(1 - d)^2/2, on top of the naive ramp (all one sample late).
    const float inc = 0.07f;
    PolyBlepSawPulse saw;
    float phase = 0.0f, out = 0.0f;
    std::vector<double> naive, got;

    for (int i = 0; i < 200; ++i)
    {
        phase += inc;
        phase -= std::floor (phase);
        saw.processSample (phase, inc, 0.0f, 0.5f, &out);
        naive.push_back (phase);
        got.push_back (out);
    }

    int wraps = 0;
    for (size_t i = 2; i < naive.size(); ++i)
    {
        double v = naive[i - 1];
        if (naive[i] < naive[i - 1])              // wrap within sample i
        {
            const double d = naive[i] / inc;
            v -= d * d / 2.0;
            ++wraps;
        }
        if (naive[i - 1] < naive[i - 2])          // wrap within sample i - 1
        {
            const double d = naive[i - 1] / inc;
            v += (1.0 - d) * (1.0 - d) / 2.0;
        }
        EXPECT_NEAR (got[i], 2.0 * v - 1.0, 1e-5) << i;
    }
    EXPECT_GT (wraps, 10);
}

// The block form takes runs without an edge four at a time: its outputs and end state must
// be the sample-by-sample loop's to the bit, at every mix, through width sweeps, clamped and
// odd increments, NaNs, and block lengths that leave a tail.
TEST (PolyBlepSawPulse, BlockMatchesTheSampleLoopBitForBit)
{
    struct Case { const char* name; float mix; float inc; float widthSweep; int length; bool oddValues; };
    const Case cases[] {
        { "saw", 0.0f, 0.0071f, 0.0f, 1000, false },
        { "pulse", 1.0f, 0.013f, 0.0f, 997, false },
        { "blend, width sweeping", 0.37f, 0.0093f, 0.3f, 1001, false },
        { "fast, clamped increments", 0.5f, 0.61f, 0.0f, 255, false },
        { "short block", 0.2f, 0.02f, 0.0f, 3, false },
        { "NaN, zero and negative increments", 0.6f, 0.011f, 0.1f, 515, true },
    };

    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };

    for (const auto& c : cases)
    {
        std::vector<float> phases ((size_t) c.length), incs ((size_t) c.length), widths ((size_t) c.length);
        float phase = 0.83f;
        for (int i = 0; i < c.length; ++i)
        {
            incs[(size_t) i] = c.inc * (1.0f + 0.3f * std::sin (0.01f * (float) i));
            widths[(size_t) i] = 0.5f + c.widthSweep * std::sin (0.05f * (float) i);
            if (c.oddValues && i % 97 == 5)
                incs[(size_t) i] = i % 3 == 0 ? std::nanf ("") : (i % 3 == 1 ? 0.0f : -0.01f);
            phase += std::max (0.0f, std::isfinite (incs[(size_t) i]) ? incs[(size_t) i] : 0.0f);
            phase -= std::floor (phase);
            phases[(size_t) i] = c.oddValues && i % 131 == 7 ? std::nanf ("") : phase;
        }

        PolyBlepSawPulse loop, block;
        loop.startAt (0.4f, 0.5f);
        loop.sawCarry = 0.123f;        // a residual of an earlier edge still owed
        block = loop;

        std::vector<float> a ((size_t) c.length), b ((size_t) c.length);
        for (int i = 0; i < c.length; ++i)
            loop.processSample (phases[(size_t) i], juce::jlimit (0.0f, 0.5f, incs[(size_t) i]), c.mix,
                                widths[(size_t) i], &a[(size_t) i]);
        block.processBlock (phases.data(), incs.data(), c.mix, widths.data(), b.data(), c.length, 0.5f);

        for (int i = 0; i < c.length; ++i)
            ASSERT_EQ (bitsOf (a[(size_t) i]), bitsOf (b[(size_t) i])) << c.name << " sample " << i;
        EXPECT_EQ (bitsOf (loop.sawCarry), bitsOf (block.sawCarry)) << c.name;
        EXPECT_EQ (bitsOf (loop.prevWidth), bitsOf (block.prevWidth)) << c.name;
        EXPECT_EQ (loop.pulseState, block.pulseState) << c.name;
    }
}

TEST (PolyBlepSawPulse, PulseMatchesBetweenTheFreeAndSyncedFormsWithoutAMasterWrap)
{
    const float inc = 0.0123f, width = 0.5f, masterPhase = 0.5f, masterInc = 0.01f;
    PolyBlepSawPulse freeRun, synced;
    float phase = 0.0f, slavePhase = 0.0f;
    int edges = 0;
    float previous = -1.0f;

    for (int i = 0; i < 1000; ++i)
    {
        phase += inc;
        phase -= std::floor (phase);
        float a = 0.0f, b = 0.0f;
        freeRun.processSample (phase, inc, 1.0f, width, &a);
        synced.processSample2 (slavePhase, inc, masterPhase, masterInc, 1.0f, width, &b);
        ASSERT_NEAR (a, b, 1e-5f) << i;
        ASSERT_NEAR (slavePhase, phase, 1e-5f);
        if ((a > 0.0f) != (previous > 0.0f))
            ++edges;
        previous = a;
    }

    EXPECT_NEAR (edges, 2 * 1000 * inc, 2.0);   // two corrected edges per cycle
}

TEST (PolyBlepSawPulse, SyncResetAtTheMastersWrapInstant)
{
    // Master wrap at t = 0.444 of a sample; the slave was at 0.95 with increment 0.07.
    PolyBlepSawPulse osc;
    osc.sawCarry = 0.95f;
    osc.pulseCarry = 1.0f;
    osc.pulseState = 1;
    osc.prevWidth = 0.5f;

    const float inc = 0.07f, masterInc = 0.01f, t = 0.444f;
    float slave = 0.95f, out = 0.0f;
    osc.processSample2 (slave, inc, t * masterInc, masterInc, 0.0f, 0.5f, &out);

    const double ps = 0.95 + 0.07 * (1.0 - t);       // 0.989: the saw step at the reset
    EXPECT_NEAR (ps, 0.989, 0.001);
    EXPECT_NEAR (slave, 0.0311f, 1e-4f);
    // Emitted: the previous value plus only the reset's before-half (no wrap correction).
    EXPECT_NEAR (out, 2.0 * (0.95 - ps * t * t / 2.0) - 1.0, 1e-5);
    EXPECT_NEAR (osc.sawCarry, slave + ps * (1.0 - t) * (1.0 - t) / 2.0, 1e-5);
    EXPECT_EQ (osc.pulseState, 0);
}

TEST (PolyBlepSawPulse, ExtremeInputsStayFiniteAndBounded)
{
    juce::Random r (3);
    PolyBlepSawPulse a, b;
    float slave = 0.0f, phase = 0.0f;

    for (int i = 0; i < 200000; ++i)
    {
        const float inc = r.nextBool() ? r.nextFloat() * 0.5f : 1e-7f;
        const float mix = r.nextFloat(), width = r.nextFloat();
        phase += inc;
        phase -= std::floor (phase);
        float x = 0.0f, y = 0.0f;
        a.processSample (phase, inc, mix, width, &x);
        b.processSample2 (slave, inc, r.nextFloat(), r.nextFloat() * 0.5f, mix, width, &y);
        ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 4.0f) << i;
        ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 4.0f) << i;
        ASSERT_TRUE (slave >= 0.0f && slave < 1.0f);
    }
}

TEST (PolyBlep2, TriangleWorkedValuesAndTheFourLaneForm)
{
    PolyBlep2 blep;
    struct Case { float phase, inc, expected; };
    const Case cases[] = {
        { 0.24f, 0.1f, 0.8628f },
        { 0.26f, 0.1f, 0.8628f },
        { 0.5f, 0.1f, 0.0f },
        { 0.75f, 0.1f, -0.8666667f },   // at the trough corner: -1 + 4 x 0.1 x 1/3
        { 0.125f, 0.01f, 0.5f },        // far from both corners: the naive triangle
    };

    for (const auto& c : cases)
    {
        float out = 0.0f;
        blep.tri (c.phase, c.inc, &out);
        EXPECT_NEAR (out, c.expected, 1e-4f) << c.phase;
    }

    juce::Random r (11);
    for (int round = 0; round < 10000; ++round)
    {
        alignas (16) float ph[4], inc[4], inv[4], got[4];
        for (int k = 0; k < 4; ++k)
        {
            ph[k] = r.nextFloat();
            inc[k] = 1e-6f + r.nextFloat() * 0.5f;
            inv[k] = 1.0f / inc[k];
        }
        _mm_store_ps (got, blep.triSSE (_mm_load_ps (ph), _mm_load_ps (inc), _mm_load_ps (inv)));
        for (int k = 0; k < 4; ++k)
        {
            float expected = 0.0f;
            blep.tri (ph[k], inc[k], &expected);
            ASSERT_EQ (got[k], expected) << ph[k] << " " << inc[k];
            ASSERT_LT (std::abs (got[k]), 1.5f);
        }
    }
}

// The block form skips the corner terms for four samples away from both corners: it must give
// triSSE's bits for every group and tri's for the tail, at slow and fast increments, on the
// corners, on negative zero, past the cycle and on NaN.
TEST (PolyBlep2, TriangleBlockMatchesTheFourLaneFormBitForBit)
{
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    PolyBlep2 tri;

    for (const float inc : { 1.0e-7f, 0.0031f, 0.047f, 0.5f })
    {
        std::vector<float> phases { -0.0f, 0.1f, 0.6f, 0.4f };     // four away from the corners
        for (int i = 0; i < 997; ++i)
            phases.push_back (std::fmod (0.013f * (float) i, 1.0f));
        for (const float odd : { 0.25f, 0.75f, 0.0f, -0.0f, 0.2499999f, 0.7500001f, 0.9999999f, 1.5f, 3.0e7f,
                                 std::nanf (""), 0.25f + inc, 0.75f - inc })
            phases.push_back (odd);
        phases.push_back (0.1f);         // a tail of two
        phases.push_back (0.76f);

        const int n = (int) phases.size();
        const float invInc = 1.0f / inc;
        std::vector<float> expected ((size_t) n), got ((size_t) n);
        int i = 0;
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps (expected.data() + i, tri.triSSE (_mm_loadu_ps (phases.data() + i), _mm_set1_ps (inc), _mm_set1_ps (invInc)));
        for (; i < n; ++i)
            tri.tri (phases[(size_t) i], inc, expected.data() + i);

        tri.triBlock (got.data(), phases.data(), inc, invInc, n);

        for (int k = 0; k < n; ++k)
            ASSERT_EQ (bitsOf (got[(size_t) k]), bitsOf (expected[(size_t) k])) << inc << " sample " << k << " phase " << phases[(size_t) k];
    }
}

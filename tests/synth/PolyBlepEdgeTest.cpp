/*
 * Checks PolyBlepEdge one sample at a time against a band-limited reference, plain sines,
 * hand-worked numbers and, at extreme input, a finite range. In the plain shapes the test keeps
 * the phase: it steps it with advance() and then passes it in together with the same increment.
 * The modulated modes run on phases inside the engine, which the tests read back after the call.
 * The engine carries state from sample to sample, so a check on exact numbers needs a fresh
 * engine, a resetState() or a directly set member first.
 */
#include "synth/PolyBlepEdge.h"
#include "synth/PolyBlepSawPulse.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <random>

namespace
{
constexpr double twoPi = 6.283185307179586;

// GoogleTest builds a new fixture for each TEST_F, so no phase, carry or pulse state passes from
// one test to the next.
struct EdgeFixture : ::testing::Test
{
    EdgeFixture() { edge.prepare ({ 48000.0, 512, 2 }); }
    PolyBlepEdge edge;
};

// Steps a phase in cycles and wraps it into 0..1, as 0.95 + 0.07 gives 0.02. It subtracts one
// cycle at most and never adds one, so inc has to lie between 0 and 1.
float advance (float& t, float inc) { t += inc; if (t >= 1.0f) t -= 1.0f; return t; }
} // namespace

TEST_F (EdgeFixture, FullEdgeSawIsTheBandLimitedSawAndNoEdgeIsTheSine)
{
    for (const float inc : { 0.07f, 0.003f, 0.31f })
    {
        // A new pair for each increment, so both sides start from rest and nothing left over from
        // the last pitch enters the comparison.
        PolyBlepEdge e;
        PolyBlepSawPulse reference;
        float t = 0.0f;
        for (int i = 0; i < 400; ++i)
        {
            advance (t, inc);
            float a = 0.0f, b = 0.0f;
            e.processSinSaw (t, inc, 1.0f, &a);
            reference.processSample (t, inc, 0.0f, 0.5f, &b);
            ASSERT_NEAR (a, b, 1.0e-6f) << "inc " << inc << " sample " << i;
        }
    }

    float t = 0.0f;
    for (int i = 0; i < 300; ++i)
    {
        advance (t, 0.013f);
        float saw = 0.0f, tri = 0.0f, pulse = 0.0f;
        // All three shapes share one engine and phase here, each with its edge at 0. The
        // triangle's sine has the opposite sign to the other two.
        edge.processSinSaw (t, 0.013f, 0.0f, &saw);
        edge.processSinTri (t, 0.013f, 0.0f, &tri);
        edge.processSinPulse (t, 0.013f, 0.0f, 0.5f, &pulse);
        EXPECT_NEAR (saw, -std::sin (twoPi * t), 0.002);
        EXPECT_NEAR (pulse, -std::sin (twoPi * t), 0.002);   // the pulse's sine is never gated
        EXPECT_NEAR (tri, std::sin (twoPi * t), 0.002);
    }
}

TEST_F (EdgeFixture, PulseEdgeSearchRunsWithoutEdge)
{
    // At edge 0 the pulse still tracks its state, so raising the edge later joins in step.
    float t = 0.0f, y = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        advance (t, 0.01f);
        edge.processSinPulse (t, 0.01f, 0.0f, 0.3f, &y);
        // State 1 stands from the width, 0.3, up to the wrap. The expected value uses the same
        // rounded t the engine was given, so the step that lands near 0.3 cannot disagree through
        // rounding.
        EXPECT_EQ (edge.pulseState, t >= 0.3f ? 1 : 0) << t;
    }
}

TEST_F (EdgeFixture, HardSyncResetStepsAndRestartsTheSlave)
{
    // Master wraps half a sample ago; the slave would be at 0.6 at that instant.
    float ph = 0.5f, y = 0.0f;
    // Stands for the previous sample's value, which the output is built from: y = 0.9 x (2 x (0.4
    // - 0.075) - 1) = -0.315.
    edge.carry = 0.4f;
    // The master is at 0.05 with increment 0.1, so it wrapped 0.05 / 0.1 = 0.5 samples ago. The
    // slave would reach 0.5 + 0.2 = 0.7 now, and so stood at 0.7 - 0.5 x 0.2 = 0.6 then, which is
    // the height of the step.
    edge.processSinSawSync (ph, 0.2f, 0.05f, 0.1f, 1.0f, &y);

    EXPECT_NEAR (ph, 0.2f * 0.5f, 1.0e-6f);                  // restarts at incS x tM / incM
    EXPECT_NEAR (edge.carry, 0.6f * 0.25f * 0.5f + 0.1f, 1.0e-6f);   // after-edge residual + naive value
    EXPECT_NEAR (y, 0.9f * (2.0f * (0.4f - 0.6f * 0.125f) - 1.0f), 1.0e-6f);   // low-passed from rest
    EXPECT_EQ (edge.ratioOut, 0.0f);                          // full edge: the sync sine and its smoother rest
}

TEST_F (EdgeFixture, SyncWithoutMasterIncrementStaysFinite)
{
    float ph = 0.3f, y = 0.0f;
    for (int i = 0; i < 1000; ++i)
    {
        // With master phase and increment both 0, the time since the wrap would be 0 / 0, a NaN
        // that would then stay in the engine's state. The three shapes share the engine, so a bad
        // value left by one can show in the next.
        edge.processSinSawSync (ph, 0.01f, 0.0f, 0.0f, 0.5f, &y);
        edge.processSinPulseSync (ph, 0.01f, 0.0f, 0.0f, 0.5f, 0.4f, &y);
        edge.processSinTriSync (ph, 0.01f, 0.0f, 0.0f, 0.5f, &y);
        ASSERT_TRUE (std::isfinite (y));
    }
    EXPECT_TRUE (std::isfinite (edge.ratioOut));
}

TEST_F (EdgeFixture, SmallSelfRingIsAProductWithTheCarrier)
{
    float t = 0.0f;
    int checked = 0;
    for (int i = 0; i < 4000; ++i)
    {
        advance (t, 0.0037f);
        const float x = -std::sin ((float) twoPi * t);
        float y = 0.0f;
        edge.processSinSawSelfRing (t, 0.0037f, 0.0011f, 0.0f, &y);
        // Read after the call, so this is the carrier phase the sample was made with.
        const float c = 0.5f * std::cos ((float) twoPi * edge.internalPhase);
        // The product only holds while signal and carrier are small together. With x = 0.2 and c =
        // 0.2 the sum 0.4 passes, and the expected y is 4 x 0.2 x 0.2 = 0.16.
        if (std::abs (x) + std::abs (c) < 0.45f)
        {
            EXPECT_NEAR (y, 2.0f * x * std::cos ((float) twoPi * edge.internalPhase), 0.004f);
            ++checked;
        }
    }
    // Guards against a pass in which the condition above let no sample through.
    EXPECT_GT (checked, 100);
}

TEST_F (EdgeFixture, FmModesRunOnTheInternalPhase)
{
    float unused = 0.0f, y = 0.0f;
    for (int i = 0; i < 250; ++i)
        edge.processSinSawPm (unused, 0.004f, 0.3f, 0.01f, 0.0f, 1.0f, &y);
    // The rounded sum has to have wrapped: a phase just below 1 would fail, so step count and
    // increment belong together.
    EXPECT_NEAR (edge.internalPhase, 0.0f, 1.0e-3f);   // 250 x 0.004 = one full cycle

    // A depth that pushes the increment below zero runs the phase backwards.
    edge.resetState (0.0f, 0.5f, 0);
    // Starting mid-cycle leaves room to move backwards without crossing zero.
    edge.internalPhase = 0.5f;
    edge.processSinSawPm2 (unused, 0.01f, -1.0f, 0.1f, 2.0f, 1.0f, &y);
    // The increment is 0.01 - 1.0 x 0.1 x 2.0 = -0.19, which takes the phase to 0.31.
    EXPECT_NEAR (edge.internalPhase, 0.5f - 0.19f, 1.0e-6f);

    // The sums below count from zero, so the reset has to clear the 0.31 left above.
    edge.resetState (0.0f, 0.5f, 0);
    for (int i = 0; i < 100; ++i)
        edge.processSinTriFbPm (0.0f, 0.002f, 0.0f, 0.003f, 0.0f, 0.0f, 0.5f, &y);
    // With no depth each phase moves by its own increment: 100 x 0.002 here and 100 x 0.003 for
    // the modulator.
    EXPECT_NEAR (edge.internalPhase, 0.2f, 1.0e-4f);
    EXPECT_NEAR (edge.modPhase, 0.3f, 1.0e-4f);
}

TEST_F (EdgeFixture, EveryMemberStaysFiniteAndBoundedAtExtremes)
{
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f), wide (-1000.0f, 1000.0f);
    const std::array<float, 6> incs { 0.0f, 1.0e-7f, 0.49f, 0.5f, 3.0f, -0.2f };

    using Member = std::function<void (PolyBlepEdge&, float t, float inc, float x, float m, float w, float* out)>;
    // Each lambda fits one method to a common signature, and x serves as slave phase, ratio or
    // modulation as that method needs. Phases taken by reference get a local copy, so what the
    // engine writes back is dropped. A failure names the index in this list, so keep the order in
    // mind when adding entries.
    const std::vector<Member> members {
        [] (auto& e, float t, float d, float, float m, float, float* o) { e.processSinSaw (t, d, m, o); },
        [] (auto& e, float t, float d, float, float m, float w, float* o) { e.processSinPulse (t, d, m, w, o); },
        [] (auto& e, float t, float d, float, float m, float, float* o) { e.processSinTri (t, d, m, o); },
        [] (auto& e, float t, float d, float x, float m, float, float* o) { float p = x; e.processSinSawSync (p, d, t, d * 0.5f, m, o); },
        [] (auto& e, float t, float d, float x, float m, float w, float* o) { float p = x; e.processSinPulseSync (p, d, t, d, m, w, o); },
        [] (auto& e, float t, float d, float x, float m, float, float* o) { float p = x; e.processSinTriSync (p, d, t, d * 2.0f, m, o); },
        [] (auto& e, float t, float d, float x, float m, float, float* o) { e.processSinSawSelfSync (t, d, x * 8.0f, m, o); },
        [] (auto& e, float t, float d, float x, float m, float w, float* o) { e.processSinPulseSelfSync (t, d, x * 8.0f, m, w, o); },
        [] (auto& e, float t, float d, float x, float m, float, float* o) { e.processSinTriSelfSync (t, d, x * 8.0f, m, o); },
        [] (auto& e, float t, float d, float x, float m, float, float* o) { e.processSinSawSelfRing (t, d, x, m, o); },
        [] (auto& e, float t, float d, float x, float m, float w, float* o) { e.processSinPulseSelfRing (t, d, x, m, w, o); },
        [] (auto& e, float t, float d, float x, float m, float, float* o) { e.processSinTriSelfRing (t, d, x, m, o); },
        [] (auto& e, float t, float d, float x, float m, float, float* o) { float u = 0; e.processSinSawPm (u, d, t, d, x * 20.0f, m, o); },
        [] (auto& e, float t, float d, float x, float m, float w, float* o) { float u = 0; e.processSinPulsePm (u, d, t, d, x * 20.0f, m, w, o); },
        [] (auto& e, float t, float d, float x, float m, float, float* o) { float u = 0; e.processSinTriPm (u, d, t, d, x * 20.0f, m, o); },
        [] (auto& e, float, float d, float x, float m, float, float* o) { float u = 0; e.processSinSawPm2 (u, d, x, d, 20.0f, m, o); },
        [] (auto& e, float t, float d, float x, float m, float w, float* o) { float u = t; e.processSinPulsePm2 (u, d, x, d, 20.0f, m, w, o); },
        [] (auto& e, float t, float d, float x, float m, float, float* o) { float u = t; e.processSinTriPm2 (u, d, x, d, 20.0f, m, o); },
        [] (auto& e, float, float d, float x, float m, float, float* o) { e.processSinSawFbPm (0, d, 0, d, x, 15.0f, m, o); },
        [] (auto& e, float, float d, float x, float m, float w, float* o) { e.processSinPulseFbPm (0, d, 0, d, x, 15.0f, m, w, o); },
        [] (auto& e, float, float d, float x, float m, float, float* o) { e.processSinTriFbPm (0, d, 0, d, x, 15.0f, m, o); },
    };

    for (size_t k = 0; k < members.size(); ++k)
    {
        // State builds up over the 20,000 calls of one member but not across members. The random
        // generator does run on, so adding or removing an entry changes the values later ones
        // receive.
        PolyBlepEdge e;
        e.prepare ({ 44100.0, 512, 2 });
        for (int i = 0; i < 20000; ++i)
        {
            // Every seventh call takes the next of the six extreme increments: call 0 gets 0, call
            // 28 gets 3.0, call 35 gets -0.2, and call 42 starts over.
            const float inc = (i % 7 == 0) ? incs[(size_t) (i / 7) % incs.size()] : unit (rng) * 0.3f;
            const float x = (i % 11 == 0) ? wide (rng) : unit (rng);
            const float m = (i % 3 == 0) ? 1.0f : unit (rng);
            float y = 0.0f;
            // The factor keeps the phase below 1 even if the draw rounds up to 1, and the width
            // stays within 0.1 to 0.9.
            members[k] (e, unit (rng) * 0.999999f, inc, x, m, 0.1f + 0.8f * unit (rng), &y);
            ASSERT_TRUE (std::isfinite (y)) << "member " << k << " call " << i;
            ASSERT_LT (std::abs (y), 12.0f) << "member " << k << " call " << i;
        }
    }
}

#include "model/StepSeqData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_StepSeqEngine.h"
#include "tests/synth/ModEngineTestRig.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace
{
constexpr double rate48k = 48000.0;

/** Step k holds (k + 1) / 40, so every output level names its step. */
int stepOfValue (float v) { return (int) std::lround (v * 40.0f) - 1; }

/** One global step-sequencer engine (unit 1) on its own data, retriggered and unsmoothed. */
struct SeqFixture
{
    explicit SeqFixture (int maxBlock = 64)
        : engine (data, global, 0, 0), blockSize (maxBlock)
    {
        auto& u = unit();
        u.stepseqmenvN_onoff = true;
        u.stepseqmenvN_retrig = true;
        u.stepseqmenvN_shuffle = 0.5f;
        u.stepseqmenvN_smth = 0.0f;
        u.stepseqmenvN_rate = 1.0f;     // free: 160 steps per second, 300 samples a step
        for (int k = 0; k < 32; ++k)
            u.stepValues[(size_t) k] = (float) (k + 1) / 40.0f;

        engine.prepare ({ rate48k, (juce::uint32) maxBlock, 2 });
    }

    StepSeqData::SeqUnitData& unit() { return data.seqUnits[0]; }

    /** A retriggered start with the rate controls as they stand now. */
    void start()
    {
        engine.updateMasterPhaseInc();
        engine.startNote (-1);
    }

    std::vector<float> render (int total, int block = -1)
    {
        return renderModulation (total, block > 0 ? block : blockSize, [this] (auto& b, int n)
        {
            engine.processBlock (b, 0.0f, true, -1, false, n);
        });
    }

    /** Sample indices at which the output level changes (the first sample counts). */
    static std::vector<int> changes (const std::vector<float>& out)
    {
        std::vector<int> at;
        for (size_t i = 0; i < out.size(); ++i)
            if (i == 0 || out[i] != out[i - 1])
                at.push_back ((int) i);
        return at;
    }

    StepSeqData data;
    SynthGlobalData global;
    Vantor_StepSeqEngine engine;
    int blockSize;
};

std::vector<int> runSteps (Vantor_StepSeqEngine& e, int dir, int start, int len, int count)
{
    std::vector<int> steps;
    int step = -1;
    for (int i = 0; i < count; ++i)
    {
        e.stepProcess (step, dir, start, len);
        steps.push_back (step);
    }
    return steps;
}
} // namespace

TEST (Vantor_StepSeqEngine, DirectionsWalkTheWindow)
{
    struct Case { int dir; int start; int len; std::vector<int> expected; };
    const Case cases[] = {
        { 0, 0, 16, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1 } },
        { 1, 0, 16, { 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14 } },
        { 2, 0, 16, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 14, 13, 12, 11, 10, 9, 8, 7,
                      6, 5, 4, 3, 2, 1, 0, 1 } },
        { 3, 0, 16, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 14, 13, 12, 11, 10, 9, 8,
                      7, 6, 5, 4, 3, 2, 1, 0, 0, 1 } },
        { 0, 28, 4, { 28, 29, 30, 31, 28 } },       // a window at the top end
        { 1, 5, 3, { 7, 6, 5, 7 } },
        { 2, 5, 3, { 5, 6, 7, 6, 5, 6 } },
        { 0, 9, 1, { 9, 9, 9 } },                   // end before start: the start step alone
        { 2, 9, 1, { 9, 9, 9 } },
    };

    for (const auto& c : cases)
    {
        SeqFixture f;
        EXPECT_EQ (runSteps (f.engine, c.dir, c.start, c.len, (int) c.expected.size()), c.expected)
            << "direction " << c.dir << " window " << c.start << "+" << c.len;
    }
}

TEST (Vantor_StepSeqEngine, RandomDirectionsStayInTheWindow)
{
    SeqFixture f;

    // "R2": each pass of 4 plays every window step once.
    const auto r2 = runSteps (f.engine, 5, 4, 4, 40);
    for (size_t pass = 0; pass < r2.size(); pass += 4)
        EXPECT_EQ (std::set<int> (r2.begin() + (long) pass, r2.begin() + (long) pass + 4), (std::set<int> { 4, 5, 6, 7 }));

    // "R1": any window step, repeats allowed, and over many draws every one of them.
    const auto r1 = runSteps (f.engine, 4, 10, 6, 400);
    EXPECT_EQ (std::set<int> (r1.begin(), r1.end()), (std::set<int> { 10, 11, 12, 13, 14, 15 }));

    // Two engines seeded independently play different random passes.
    SeqFixture g;
    EXPECT_NE (runSteps (f.engine, 5, 0, 32, 32), runSteps (g.engine, 5, 0, 32, 32));
}

TEST (Vantor_StepSeqEngine, StepTimesFollowRateAndSync)
{
    struct Case { int sync; float rate; float bpm; double stepSeconds; int block; };
    const Case cases[] = {
        { 1, 0.75f, 120.0f, 0.125, 64 },                    // "1/16" straight
        { 2, 0.75f, 120.0f, 0.125 * 0.666667, 64 },         // triplet
        { 3, 0.75f, 120.0f, 0.1875, 64 },                   // dotted
        { 1, 0.75f, 60.0f, 0.25, 64 },
        { 0, 0.5f, 120.0f, 1.0 / (16.0 * (0.05 + 9.95 * (std::pow (108.0, 0.5) - 1.0) / 107.0)), 64 },
        { 0, 1.0f, 120.0f, 1.0 / 160.0, 64 },
        { 0, 1.0f, 120.0f, 1.0 / 160.0, 4096 },             // several steps inside one block
    };

    for (const auto& c : cases)
    {
        SeqFixture f (c.block);
        f.global.bpm = c.bpm;
        f.unit().stepseqmenvN_sync = c.sync;
        f.unit().stepseqmenvN_rate = c.rate;
        f.start();

        const double stepSamples = c.stepSeconds * rate48k;
        const auto out = f.render ((int) (stepSamples * 10.5), c.block);
        const auto at = SeqFixture::changes (out);

        ASSERT_GE (at.size(), 10u) << "sync " << c.sync << " rate " << c.rate;
        for (size_t k = 0; k < 10; ++k)
        {
            EXPECT_NEAR (at[k], stepSamples * (double) k, 1.5 + 3.0e-5 * stepSamples * (double) k)
                << "change " << k << ", sync " << c.sync;
            EXPECT_EQ (stepOfValue (out[(size_t) at[k]]), (int) k);
        }
    }
}

TEST (Vantor_StepSeqEngine, ShuffleSwingsLikeTheArpeggiator)
{
    // Synced sixteenths at 120 BPM: a straight step is 6000 samples; the swing point moves
    // the start of every second step to c steps into the pair. The swinger reads its bend
    // from a 512-point table, which rounds the corners by up to about 1 % of a step.
    struct Case { float shuffle; double point; };
    const Case cases[] = {
        { 0.5f, 1.0 },          // the middle of the control: straight
        { 1.0f, 1.5 },          // the arpeggiator's shuffle +1
        { 0.0f, 0.6 },          // its shuffle -1
        { 0.75f, 1.1295495 },   // its shuffle +0.5
        { 0.25f, 0.6795495 },   // its shuffle -0.5
    };

    for (const auto& c : cases)
    {
        SeqFixture f;
        f.unit().stepseqmenvN_sync = 1;
        f.unit().stepseqmenvN_rate = 0.75f;
        f.unit().stepseqmenvN_shuffle = c.shuffle;
        f.start();

        const auto at = SeqFixture::changes (f.render (6000 * 6 + 100));
        const double point = c.point;
        ASSERT_GE (at.size(), 6u);
        for (size_t pair = 0; pair < 3; ++pair)
        {
            EXPECT_NEAR (at[2 * pair], 12000.0 * (double) pair, 60.0) << c.shuffle;
            EXPECT_NEAR (at[2 * pair + 1], 12000.0 * (double) pair + 6000.0 * point, 60.0) << c.shuffle;
        }
    }
}

TEST (Vantor_StepSeqEngine, OneShotPassEndsInSilence)
{
    SeqFixture f;
    f.unit().stepseqmenvN_oneshot = true;
    f.unit().stepseqmenvN_end = 7;
    f.start();

    const auto out = f.render (300 * 12);
    const auto at = SeqFixture::changes (out);

    // Eight steps, then the eighth holds to the end of its block and the output is 0.
    ASSERT_EQ (at.size(), 9u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (stepOfValue (out[(size_t) at[(size_t) k]]), k);
    EXPECT_EQ (at[8] % f.blockSize, 0);
    EXPECT_GT (at[8], at[7]);
    EXPECT_EQ (out.back(), 0.0f);

    // A new retriggered note plays the pass again.
    f.start();
    EXPECT_EQ (stepOfValue (f.render (1)[0]), 0);
}

TEST (Vantor_StepSeqEngine, HostLoopEndHoldsAndTransportStartRestarts)
{
    SeqFixture f;
    f.start();
    f.render (300 * 3 + 10);    // steps 0..3 played
    EXPECT_EQ (f.engine.getActiveStep(), 3);

    f.global.loopEndInBlock = true;
    f.render (300 * 2);
    EXPECT_EQ (f.engine.getActiveStep(), 3);    // no change in a block holding the loop end
    f.global.loopEndInBlock = false;

    f.global.transportStarted = true;
    f.render (1);
    f.global.transportStarted = false;
    EXPECT_EQ (f.engine.getActiveStep(), 0);
}

TEST (Vantor_StepSeqEngine, DelayFadeBipolarSmoothingAndOff)
{
    SeqFixture f;
    auto& u = f.unit();
    u.stepseqmenvN_delay = 0.5f;        // round (10 x 0.5^6 x 48000) = 7500 samples
    u.stepseqmenvN_fade = 0.5f;         // trunc (48000 x 10 x 0.5^6) = 7500 samples
    u.stepseqmenvN_bipolar = true;
    u.stepValues.fill (1.0f);
    f.start();

    const auto out = f.render (7500 + 7500 + 640);
    for (int i = 0; i < 7488; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << i;
    // The block holding the end of the delay plays from its first sample, fading in.
    EXPECT_NEAR (out[7488], 1.0f / 7500.0f, 1.0e-6f);
    EXPECT_NEAR (out[7488 + 3749], 0.5f, 1.0e-3f);
    EXPECT_FLOAT_EQ (out.back(), 1.0f);

    // Bipolar maps the 0..1 step value to -1..1.
    u.stepValues.fill (0.25f);
    EXPECT_FLOAT_EQ (f.render (700).back(), -0.5f);

    // Smoothing: the corner law and a level step taking time to settle.
    EXPECT_NEAR (ZuModSmoother::cutoffForAmount (0.0f), 50.0f, 0.1f);
    EXPECT_NEAR (ZuModSmoother::cutoffForAmount (0.5f), 9.55f, 0.01f);
    EXPECT_NEAR (ZuModSmoother::cutoffForAmount (1.0f), 0.5f, 0.001f);
    u.stepseqmenvN_smth = 0.5f;
    u.stepValues.fill (1.0f);
    const auto smooth = f.render (4800);
    EXPECT_LT (smooth[100], 0.2f);      // from the resting state 0, a time constant of 800 samples
    EXPECT_GT (smooth.back(), 0.99f);

    // Switched off: zeros and the display entry cleared.
    f.global.currentVoiceIndex = 0;
    u.stepseqmenvN_onoff = false;
    const auto off = f.render (128);
    EXPECT_TRUE (std::all_of (off.begin(), off.end(), [] (float v) { return v == 0.0f; }));
    EXPECT_EQ (f.global.srcDisplayValues[10], 0.0f);
}

TEST (Vantor_StepSeqEngine, ExtremeSettingsStayFiniteAndBounded)
{
    juce::Random rng (42);
    const float extremes[] = { 0.0f, 1.0f, -1.0e5f, 1.0e5f, std::numeric_limits<float>::quiet_NaN(), 0.5f };

    for (int trial = 0; trial < 40; ++trial)
    {
        SeqFixture f (256);
        auto& u = f.unit();
        const auto pick = [&] { return extremes[rng.nextInt (6)]; };
        u.stepseqmenvN_dir = rng.nextInt ({ -3, 9 });
        u.stepseqmenvN_strt = rng.nextInt ({ -40, 40 });
        u.stepseqmenvN_end = rng.nextInt ({ -40, 40 });
        u.stepseqmenvN_sync = rng.nextInt ({ -1, 5 });
        u.stepseqmenvN_rate = pick();
        u.stepseqmenvN_shuffle = pick();
        u.stepseqmenvN_smth = pick();
        u.stepseqmenvN_delay = rng.nextBool() ? 0.0f : pick();
        u.stepseqmenvN_fade = pick();
        u.stepseqmenvN_bipolar = rng.nextBool();
        u.stepseqmenvN_oneshot = rng.nextBool();
        for (auto& v : u.stepValues)
            v = pick();
        f.global.bpm = pick();
        f.data.traceRecording = true;
        f.start();

        for (int block = 0; block < 60; ++block)
        {
            const auto out = f.render (rng.nextInt ({ 0, 700 }), rng.nextInt ({ 1, 900 }));
            for (float v : out)
                ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 1.0f) << "trial " << trial << " value " << v;
            f.data.seqUnits[0].stepTrace.clear();
        }
        EXPECT_LE (f.data.seqUnits[0].stepTrace.capacity(), (size_t) StepSeqData::traceCapacity);
    }
}

// The step search reads four phases at a time: it must stop where the sample-by-sample scan
// stops, from any start, for any bar seen last, with phases on step borders, below 0, past
// the cycle and not numbers at all.
TEST (Vantor_StepSeqEngine, StepSearchStopsWhereTheSampleScanStops)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> phase;
    for (int i = 0; i < 64; ++i)
        phase.push_back (0.0625f * (float) (i / 5));             // runs on exact step borders
    for (const float odd : { -0.0f, -0.3f, 0.9999999f, 1.0f, 3.5f, 1.0e10f, nan, 0.06249999f, 0.0625f })
        for (int k = 0; k < 3; ++k)
            phase.push_back (odd);
    for (int i = 0; i < 41; ++i)
        phase.push_back (0.5f + 0.001f * (float) i);

    const int n = (int) phase.size();
    for (int bar = -1; bar <= Vantor_StepSeqEngine::barSteps; ++bar)
    {
        for (int from = 0; from <= n; ++from)
        {
            int expected = from;
            while (expected < n && Vantor_StepSeqEngine::barOf (phase[(size_t) expected]) == bar)
                ++expected;
            ASSERT_EQ (Vantor_StepSeqEngine::nextBarChange (phase.data(), from, n, bar), expected)
                << "bar " << bar << " from " << from;
        }
    }
}

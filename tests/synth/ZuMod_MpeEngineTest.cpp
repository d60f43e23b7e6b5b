/*
 * Drives the modulation engine through whole cycles of a known table and checks timing, sustain,
 * release, delay, fade and bounds from the samples that come out. Because the stored table is a
 * rising ramp, an output of 0.25 means a quarter of the cycle has passed, so one signal shows both
 * level and position. Tests change the unit's settings first, then call start() to hand tempo and
 * speed to the engine, then render. Successive renders continue from the engine's current state,
 * which lets a test release, restart or change a setting between them.
 */
#include "model/StepSeqData.h"
#include "model/SynthGlobalData.h"
#include "synth/ZuMod_MpeEngine.h"
#include "tests/synth/ModEngineTestRig.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double rate48k = 48000.0;

/** One global multi-point envelope (unit 1) playing a rising ramp: the output level is the
    phase of the cycle, so every reading is also a position. */
struct MpeFixture
{
    // Storing the ramp and preparing the engine does not yet make the ramp sound. A retriggered
    // start() picks it up, while a unit with retrig off outputs zero until its periodic check.
    explicit MpeFixture (int maxBlock = 64)
        : engine (data, global, 0, 0), blockSize (maxBlock)
    {
        auto& u = unit();
        u.stepseqmenvN_onoff = true;
        u.stepseqmenvN_retrig = true;
        u.stepseqmenvN_smth = 0.0f;
        u.stepseqmenvN_rate = 0.5f;
        storeRamp();
        engine.prepare ({ rate48k, (juce::uint32) maxBlock, 2 });
    }

    StepSeqData::SeqUnitData& unit() { return data.seqUnits[0]; }

    void storeRamp()
    {
        // Entry 0 would be exactly 0 from i / 1023, so the floor lifts it to minTableValue.
        std::vector<float> ramp (StepSeqData::envTableSize);
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = std::max (StepSeqData::minTableValue, (float) i / 1023.0f);
        data.storeEnvTable (0, ramp.data(), (int) ramp.size());
    }

    void storeConstant (float v)
    {
        std::vector<float> table (StepSeqData::envTableSize, v);
        data.storeEnvTable (0, table.data(), (int) table.size());
    }

    /** 1 Hz synced: a quarter note at 60 BPM. */
    void setOneHertz()
    {
        // At 48 kHz this cycle lasts 48000 samples, so sample i reads about (i + 1) / 48000. The
        // engine gets the new tempo only through the start() that follows.
        global.bpm = 60.0f;
        unit().stepseqmenvN_sync = 1;
        unit().stepseqmenvN_rate = 0.6f;
    }

    /** A retriggered start at the rate and tempo set now (no frequency glide from old ones). */
    void start()
    {
        engine.setBpm (global.bpm);
        engine.updateLoopSpd();
        engine.startNote (-1);
    }

    // Without a positive block size the fixture's own is used. Index 0 of one result directly
    // follows the last sample of the render before it.
    std::vector<float> render (int total, int block = -1)
    {
        return renderModulation (total, block > 0 ? block : blockSize, [this] (auto& b, int n)
        {
            engine.processBlock (b, 0.0f, true, -1, false, n);
        });
    }

    // Members are initialised in declaration order, so data and global must stay above engine,
    // whose constructor receives them.
    StepSeqData data;
    SynthGlobalData global;
    ZuMod_MpeEngine engine;
    int blockSize;
};

/** Sample indices at which the ramp falls back to its start. */
std::vector<int> wraps (const std::vector<float>& out)
{
    std::vector<int> at;
    // A wrap drops the level by almost 1, so the 0.5 threshold ignores small dips. The index
    // stored is the first sample of the new cycle; the start of the first cycle is not counted.
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i] < out[i - 1] - 0.5f)
            at.push_back ((int) i);
    return at;
}
} // namespace

TEST (ZuMod_MpeEngine, CycleLengthFollowsRateAndSync)
{
    struct Case { int sync; float rate; float bpm; double seconds; };
    // Unsynced, the frequency is 0.05 + 9.95 x (108^rate - 1) / 107 Hz: rate 0 gives 0.05 Hz, or
    // 20 s, and rate 1 gives 10 Hz, or 0.1 s. Synced, "1/1" at 120 BPM is four beats of 0.5 s;
    // sync 2 takes two thirds of that and sync 3 one and a half times.
    const Case cases[] = {
        { 0, 0.5f, 120.0f, 1.0 / (0.05 + 9.95 * (std::sqrt (108.0) - 1.0) / 107.0) },   // 1 / 0.9234
        { 0, 1.0f, 120.0f, 0.1 },
        { 0, 0.0f, 120.0f, 20.0 },
        { 1, 0.4f, 120.0f, 2.0 },           // "1/1" straight
        { 2, 0.4f, 120.0f, 2.0 * 0.666667 },
        { 3, 0.4f, 120.0f, 3.0 },
    };

    for (const auto& c : cases)
    {
        MpeFixture f (512);
        f.global.bpm = c.bpm;
        f.unit().stepseqmenvN_sync = c.sync;
        f.unit().stepseqmenvN_rate = c.rate;
        f.start();

        // The single-precision phase drifts by a few parts in 10^4 at the slowest rates.
        const double period = c.seconds * rate48k;
        // 2.2 periods hold the first two wraps and stop well short of a third. The tolerance
        // doubles for the second because the drift adds up.
        const auto at = wraps (f.render ((int) (period * 2.2)));
        ASSERT_EQ (at.size(), 2u) << "sync " << c.sync << " rate " << c.rate;
        EXPECT_NEAR (at[0], period, 2.0 + 3.0e-4 * period);
        EXPECT_NEAR (at[1], 2.0 * period, 2.0 + 6.0e-4 * period);
    }
}

TEST (ZuMod_MpeEngine, SustainHoldsUntilReleaseThenRunsToTheEnd)
{
    MpeFixture f;
    f.setOneHertz();
    f.unit().stepseqmenvN_sustainonoff = true;
    f.unit().stepseqmenvN_sustainpos = 0.5f;
    f.start();

    const auto held = f.render (40000);
    EXPECT_NEAR (held[12000], 12001.0f / 48000.0f, 1.0e-3f);
    EXPECT_NEAR (held[23999], 0.5f, 1.0e-3f);
    // Exact equality is meant: once the phase stops at sample 24000, the level must not move at
    // all.
    EXPECT_TRUE (std::all_of (held.begin() + 24000, held.end(), [&] (float v) { return v == held[23999]; }));
    EXPECT_TRUE (f.engine.isHolding());

    f.engine.stopNote (-1);
    const auto released = f.render (30000);
    EXPECT_NEAR (released[0], 0.5f, 1.0e-3f);                   // on from where the phase stopped
    EXPECT_NEAR (released[12000], 0.5f + 12001.0f / 48000.0f, 1.0e-3f);
    EXPECT_NEAR (released.back(), 0.99f, 1.0e-3f);              // holds at 0.99 of the cycle
    // From 0.5 to 0.99 is 0.49 of a cycle, or 23520 samples, so sample 23600 must already stand at
    // the final level.
    EXPECT_EQ (released[23600], released.back());
    EXPECT_TRUE (f.engine.isAtEnd());

    // A retriggered note starts the shape again.
    f.start();
    EXPECT_LT (f.render (64)[0], 0.01f);
    EXPECT_FALSE (f.engine.isAtEnd());
}

TEST (ZuMod_MpeEngine, StopPointsAndEarlyRelease)
{
    // A releaseAt of -1 means the note stays held, and afterRelease is then not looked at.
    struct Case { float sustainPos; float heldLevel; int releaseAt; float afterRelease; };
    const Case cases[] = {
        { 0.0f, 0.01f, -1, 0.0f },          // position 0 behaves as 0.01
        { 1.0f, 0.99f, -1, 0.0f },          // position 1 behaves as 0.99
        { 0.5f, 0.5f, 12000, 0.5f },        // released early: jumps to the sustain point
    };

    for (const auto& c : cases)
    {
        MpeFixture f;
        f.setOneHertz();
        f.unit().stepseqmenvN_sustainonoff = true;
        f.unit().stepseqmenvN_sustainpos = c.sustainPos;
        f.start();

        if (c.releaseAt < 0)
        {
            // This runs past a full cycle. A phase that failed to stop would be at 48640 / 48000,
            // wrapped to 0.0133, which the tolerance tells apart from 0.01.
            const auto out = f.render (48000 + 640);
            EXPECT_NEAR (out.back(), c.heldLevel, 1.5e-3f) << c.sustainPos;
            EXPECT_TRUE (f.engine.isHolding());
            continue;
        }

        f.render (c.releaseAt);
        f.engine.stopNote (-1);
        const auto out = f.render (48000);
        // At the release the phase had only reached 12000 / 48000 = 0.25, so reading 0.5 here
        // proves the jump.
        EXPECT_NEAR (out[0], c.afterRelease, 1.0e-3f);
        EXPECT_NEAR (out.back(), 0.99f, 1.0e-3f);
        EXPECT_TRUE (f.engine.isAtEnd());
    }
}

// Two starts need two stops. The sustain position is left at its default, and the last 30000
// samples cover 0.625 of a cycle, so that default must be at least about 0.365 for the phase to
// reach 0.99.
TEST (ZuMod_MpeEngine, OverlappingNotesReleaseWithTheLast)
{
    MpeFixture f;
    f.setOneHertz();
    f.unit().stepseqmenvN_sustainonoff = true;
    f.start();
    f.start();
    f.render (30000);

    f.engine.stopNote (-1);
    f.render (30000);
    EXPECT_TRUE (f.engine.isHolding());

    f.engine.stopNote (-1);
    f.render (30000);
    EXPECT_TRUE (f.engine.isAtEnd());
}

TEST (ZuMod_MpeEngine, OneShotSettlesAtTheEndOfTheShapeAndLoopRepeats)
{
    MpeFixture f;
    f.setOneHertz();
    f.unit().stepseqmenvN_oneshot = true;
    f.start();

    const auto out = f.render (60000);
    EXPECT_TRUE (std::is_sorted (out.begin(), out.end()));
    EXPECT_NEAR (out.back(), 0.9999f, 2.0e-4f);
    // 0.99 of the cycle is sample 47520, inside block 742, so block 743 at sample 47552 is the
    // first to lie wholly beyond it. The integer division also leaves out the short last block.
    for (int b = 47552 / 64; b < 60000 / 64; ++b)      // past 0.99: one level per block
        EXPECT_EQ (out[(size_t) b * 64], out[(size_t) b * 64 + 63]) << b;

    // Loop mode runs on without a break and counts no elapsed time.
    MpeFixture loop;
    loop.setOneHertz();
    loop.start();
    // The 100 extra samples leave room for the fourth wrap, due at sample 192000.
    const auto at = wraps (loop.render (48000 * 4 + 100));
    ASSERT_EQ (at.size(), 4u);
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_NEAR (at[k], 48000.0 * (double) (k + 1), 2.0);
    EXPECT_EQ (loop.engine.getElapsedSamples(), 0);
}

TEST (ZuMod_MpeEngine, BipolarDelayAndFade)
{
    struct Case { float table; float expected; };
    // Bipolar output is 2 x level - 1, so a table at 0.5 gives 0 and one near 0 gives -1.
    for (const auto& c : { Case { 1.0f, 1.0f }, Case { 0.5f, 0.0f }, Case { 1.0e-8f, -1.0f } })
    {
        MpeFixture f;
        f.unit().stepseqmenvN_bipolar = true;
        f.storeConstant (c.table);
        f.start();
        EXPECT_NEAR (f.render (256).back(), c.expected, 1.0e-6f);
    }

    MpeFixture f;
    f.storeConstant (1.0f);
    // 10 x 0.5^6 s is 0.15625 s, which makes 7500 samples.
    f.unit().stepseqmenvN_delay = 0.5f;     // 7500 samples
    f.unit().stepseqmenvN_fade = 0.5f;      // 7500 samples
    f.start();
    const auto out = f.render (16000);
    // The delay ends to the block: 7500 falls inside the 64-sample block that begins at 117 x 64 =
    // 7488, and the fade starts there. It reaches 3750 / 7500 after 3750 samples and is complete
    // by sample 14988.
    EXPECT_TRUE (std::all_of (out.begin(), out.begin() + 7488, [] (float v) { return v == 0.0f; }));
    EXPECT_NEAR (out[7488], 1.0f / 7500.0f, 1.0e-6f);
    EXPECT_NEAR (out[7488 + 3749], 0.5f, 1.0e-3f);
    EXPECT_FLOAT_EQ (out.back(), 1.0f);
}

TEST (ZuMod_MpeEngine, FreeRunningUnitPicksUpNewShapes)
{
    MpeFixture f;
    f.unit().stepseqmenvN_retrig = false;

    // Zero points until the first periodic check (0.3 s), then the stored ramp.
    const auto first = f.render (14400 + 64);
    EXPECT_EQ (first[0], 0.0f);
    EXPECT_GT (first.back(), 0.0f);

    f.storeConstant (0.25f);
    const auto next = f.render (14400 + 64);
    EXPECT_FLOAT_EQ (next.back(), 0.25f);
}

TEST (ZuMod_MpeEngine, ExtremeSettingsStayFiniteAndBounded)
{
    // The fixed seed lets a failing trial be repeated.
    juce::Random rng (7);
    const float extremes[] = { 0.0f, 1.0f, -1.0e5f, 1.0e5f, std::numeric_limits<float>::quiet_NaN(), 0.5f };

    for (int trial = 0; trial < 40; ++trial)
    {
        MpeFixture f (256);
        auto& u = f.unit();
        const auto pick = [&] { return extremes[rng.nextInt (6)]; };

        // A damaged table written straight into the unit, past the store's limits.
        for (auto& v : u.envTable)
            v = pick();
        // Direct writes bypass storeEnvTable, so the version is raised by hand to mark the table
        // as changed.
        u.tableVersion.fetch_add (1);

        // The upper bound is excluded, so this draws -1 to 4, beyond the 0 to 3 used in the cycle
        // length test.
        u.stepseqmenvN_sync = rng.nextInt ({ -1, 5 });
        u.stepseqmenvN_rate = pick();
        u.stepseqmenvN_smth = pick();
        u.stepseqmenvN_delay = rng.nextBool() ? 0.0f : pick();
        u.stepseqmenvN_fade = pick();
        u.stepseqmenvN_sustainpos = pick();
        u.stepseqmenvN_bipolar = rng.nextBool();
        u.stepseqmenvN_oneshot = rng.nextBool();
        u.stepseqmenvN_sustainonoff = rng.nextBool();
        u.stepseqmenvN_retrig = rng.nextBool();
        f.global.bpm = pick();
        f.global.hostPpqPosition = pick();
        f.data.traceRecording = true;
        f.start();

        for (int block = 0; block < 60; ++block)
        {
            if (rng.nextInt (8) == 0)
                f.engine.stopNote (-1);
            if (rng.nextInt (8) == 0)
                f.start();

            // Lengths include 0, and the requested block size can exceed the 256 samples the
            // engine was prepared for.
            const auto out = f.render (rng.nextInt ({ 0, 700 }), rng.nextInt ({ 1, 900 }));
            for (float v : out)
                ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 1.0f) << "trial " << trial << " value " << v;
            f.data.seqUnits[0].envTrace.clear();
        }
        // Capacity is compared because the trace has just been emptied, so its size would show
        // nothing.
        EXPECT_LE (f.data.seqUnits[0].envTrace.capacity(), (size_t) StepSeqData::traceCapacity);
    }
}

TEST (ZuMod_MpeEngine, SyncedFreeRunningUnitFollowsTheSongPositionOncePerHostBlock)
{
    MpeFixture f;
    f.unit().stepseqmenvN_retrig = false;
    f.unit().stepseqmenvN_sync = 1;
    f.unit().stepseqmenvN_rate = 0.4f;      // "1/1": four quarter notes a cycle at 120 BPM
    f.render (14400 + 64);                  // past the first pick-up of the ramp
    f.engine.setBpm (120.0f);
    f.engine.updateLoopSpd();

    f.global.hostPpqPosition = 1.0f;        // a quarter into the cycle
    const auto first = f.render (64);
    EXPECT_NEAR (first[0], 0.25f, 1.0e-3f);

    // A second sub-block of the same host block continues instead of jumping back.
    const auto second = f.render (64);
    // The host position is still 1.0. Reading it again would return to 0.25, about 64 / 96000 =
    // 0.00067 too low, which the tolerance catches.
    EXPECT_NEAR (second[0], first[63] + 1.0f / 96000.0f, 1.0e-4f);

    // A retriggering unit ignores the song position.
    f.unit().stepseqmenvN_retrig = true;
    f.engine.startNote (-1);
    f.global.hostPpqPosition = 3.0f;
    // Following position 3.0 would read 0.75 here.
    EXPECT_LT (f.render (64)[0], 0.01f);
}

TEST (ZuMod_MpeEngine, TableEntriesOutsideTheRangeReadAsTheNearestEnd)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = { { nan, 0.0f }, { -inf, 0.0f }, { -0.5f, 0.0f }, { inf, 1.0f }, { 2.0f, 1.0f } };
    for (const auto& [stored, expected] : cases)
    {
        MpeFixture f;
        // The values go through storeEnvTable, so this checks store and playback together and does
        // not show which of them limits the value.
        f.storeConstant (stored);
        f.start();
        const auto out = f.render (256);
        EXPECT_NEAR (out.back(), expected, 1.0e-6f) << "stored " << stored;
    }
}

// The vector section: the XY mixing law, the five-point path with its orders and timings,
// rotation, gain smoothing, solo and rendering from the user wavetables.
#include <gtest/gtest.h>

#include "model/OscData.h"
#include "model/SynthGlobalData.h"
#include "model/ZuWaveTableBuilder.h"
#include "synth/Vantor_Synth_VecOscEngine.h"
#include "OscEngineTestRig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// The sample counts worked out in the tests rest on this rate: 3.5 ms is 168 samples and 10 ms is
// 480.
constexpr double rate = 48000.0;
// Longest block the rig may process: the engine is prepared for it and every buffer but modB is
// this long, so the block length given to render or pathBlock must not exceed it.
constexpr int maxBlock = 512;
constexpr int waveLen = OscData::waveLength;

/** One voice's worth of blocks around a prepared engine, with a sine in every user wavetable. */
struct VecRig
{
    // Order matters here: each table block gets its memory before its oscillator is pointed at it
    // and the builder fills it, and the engine is prepared last, so a test only has to set its
    // parameters and call start.
    VecRig()
    {
        for (size_t k = 0; k < 4; ++k)
        {
            // The AudioBlock is only a view; the memory belongs to storage[k], so both the
            // oscillator and the builder work on data that lives as long as the rig.
            osc.userWaveUnits[k] = juce::dsp::AudioBlock<float> (storage[k], 20, waveLen + 1).clear();
            waveOscs[k].setTables (osc.userWaveUnits[k]);
            loadSine ((int) k);
        }

        // Allocates into the given HeapBlock and returns a view of it. The allocation is not
        // zeroed, so without the clear the modulation sources would start as random memory.
        auto make = [] (juce::HeapBlock<char>& mem, size_t channels, size_t samples)
        {
            juce::dsp::AudioBlock<float> b (mem, channels, samples, 16);
            b.clear();
            return b;
        };
        out = make (outMem, 10, maxBlock);
        dummy = make (dummyMem, 8, maxBlock);
        modA = make (modAMem, 16, maxBlock);
        // One channel of seven values, not one per sample: it is handed over whole whatever the
        // block length, while modA is cut to the block.
        modB = make (modBMem, 1, 7);

        // A linked unit takes a random start phase at each note; unlinking them all lets the
        // phases follow the ph settings.
        for (auto& u : g.vec_osc)
            u.phlink = false;

        vibrato.prepare ({ rate, (juce::uint32) maxBlock, 2 });
        engine.prepare ({ rate, (juce::uint32) maxBlock, 2 });
        g.oscmode = 4;
    }

    // Writes one full sine cycle into user wave k. It may also be called in the middle of a note,
    // which ANewWaveIsHeardAtTheNextBlock relies on.
    void loadSine (int k)
    {
        std::array<double, waveLen> w {};
        for (int m = 0; m < waveLen; ++m)
            w[(size_t) m] = std::sin (juce::MathConstants<double>::twoPi * m / waveLen);
        // Has to be set before waveOsc, which receives only the samples and their length and so
        // cannot be told the target wave.
        builder.importWaveIndex = k;
        builder.waveOsc (w.data(), waveLen);
    }

    // The default note 69 is 440 Hz, the base of the frequencies expected in
    // EachUnitPlaysItsPitch. Parameters set before this call are taken up at once, while later
    // changes go through the ramps.
    void start (float note = 69.0f) { engine.startNote (g, note, -1.0f, 1.0f, 1.0, 0); }

    /** Renders `total` samples in blocks of `block`; returns the ten output channels. With
        `gateLfo` each block lets the vibrato LFO go unrendered when no unit may read it, as the
        voice does. */
    std::vector<std::vector<float>> render (int total, int block = 256, bool gateLfo = false)
    {
        // Engine state carries over between calls, so consecutive renders continue the same note
        // and only the returned vectors start afresh.
        std::vector<std::vector<float>> result (10);
        for (int done = 0; done < total; done += block)
        {
            // The last block is shorter when total is not a multiple of block: 4800 samples in
            // blocks of 256 end with one of 192.
            const int n = std::min (block, total - done);
            // Decided anew for every block and before processOsc, because a depth may change
            // between two render calls.
            if (gateLfo)
                engine.vibratoLfoWanted = engine.mayReadVibratoLfo (g);
            auto o = out.getSubBlock (0, (size_t) n);
            auto a = modA.getSubBlock (0, (size_t) n);
            auto d = dummy.getSubBlock (0, (size_t) n);
            // pair is channels 0 and 1 of d and one is channel 2, so several arguments share the
            // same memory. Nothing is read back from them; the results come from o alone.
            auto pair = d.getSubsetChannelBlock (0, 2);
            auto one = d.getSingleChannelBlock (2);
            engine.processOsc (waveOscs, o, pair, pair, d, one, one, a, modB, d, one, vibrato, g, 0.0f, 0, n);
            for (size_t c = 0; c < 10; ++c)
                result[c].insert (result[c].end(), o.getChannelPointer (c), o.getChannelPointer (c) + n);
        }
        return result;
    }

    /** One block of the path alone (no rendering). */
    void pathBlock (int n)
    {
        // Moves the path on by n samples using the same engine state as render, which makes tests
        // over many seconds of path time cheap.
        auto a = modA.getSubBlock (0, (size_t) n);
        engine.processPath (a, modB, g, n);
    }

    // Declared first because builder and engine are constructed with a reference to it, and
    // members are initialised in declaration order.
    OscData osc;
    SynthGlobalData g;
    std::array<juce::HeapBlock<char>, 4> storage;
    ZuWaveTableBuilder builder { osc };
    std::array<WaveTableOsc, 4> waveOscs;
    Vantor_Synth_VecOscEngine engine { osc };
    ZuSsePhasor<float> vibrato;
    juce::HeapBlock<char> outMem, dummyMem, modAMem, modBMem;
    juce::dsp::AudioBlock<float> out, dummy, modA, modB;
};

// Drops the first `from` samples so that start-up ramps stay out of a measurement; `from` must not
// exceed the length of x.
std::vector<float> tail (const std::vector<float>& x, size_t from) { return { x.begin() + (long) from, x.end() }; }
} // namespace

//==============================================================================
TEST (VecOscMixLaw, ReproducesTheWorkedPositions)
{
    // The rows show which corner belongs to which unit: unit 3 sits at (0, 0), unit 2 at (1, 1)
    // and unit 1 at (0, 1). The centre row has tolerance 0, so it must give exact quarters,
    // although a step of 0.0001 away already moves unit 1 to 0.2439.
    struct Case { float x, y; std::array<float, 4> expected; float tolerance; };
    const Case cases[] = {
        { 0.5f, 0.5f, { 0.25f, 0.25f, 0.25f, 0.25f }, 0.0f },
        { 0.5001f, 0.5001f, { 0.2439f, 0.2502f, 0.2539f, 0.2520f }, 0.0003f },
        { 0.25f, 0.75f, { 0.557f, 0.188f, 0.192f, 0.064f }, 0.001f },
        { 0.000001f, 0.000001f, { 0.0f, 0.0f, 1.0f, 0.0f }, 1.0e-4f },
        { 0.999999f, 0.999999f, { 0.0f, 1.0f, 0.0f, 0.0039f }, 1.0e-4f },
        { 0.000001f, 0.999999f, { 0.996f, 0.0f, 0.004f, 0.0f }, 5.0e-4f },
    };

    for (const auto& c : cases)
    {
        const auto f = Vantor_Synth_VecOscEngine::mixFactors (c.x, c.y);
        for (size_t u = 0; u < 4; ++u)
            EXPECT_NEAR (f[u], c.expected[u], c.tolerance) << "x " << c.x << " y " << c.y << " unit " << u + 1;
    }
}

TEST (VecOscMixLaw, StaysInRangeEverywhere)
{
    juce::Random r (7);
    for (int i = 0; i < 2000; ++i)
    {
        // The first four rounds take the exact corners: i = 0, 1, 2, 3 gives (0,0), (1,0), (0,1),
        // (1,1). Random values would hardly ever hit them.
        const float x = i < 4 ? (float) (i & 1) : r.nextFloat();
        const float y = i < 4 ? (float) (i >> 1) : r.nextFloat();
        const auto f = Vantor_Synth_VecOscEngine::mixFactors (x, y);
        float sum = 0.0f;
        for (auto v : f)
        {
            EXPECT_GE (v, 0.0f);
            EXPECT_LE (v, 1.0f);
            sum += v;
        }
        // The factors need not add up to exactly 1: near (1, 1) the worked row above gives 1 +
        // 0.0039, which the bound of 1.01 allows.
        EXPECT_LE (sum, 1.01f);
    }

    // Not-a-number positions count as the centre.
    const auto f = Vantor_Synth_VecOscEngine::mixFactors (std::nanf (""), std::nanf (""));
    EXPECT_EQ (f[0], 0.25f);
}

TEST (VecOscMixLaw, PadMovesRampOver3point5ms)
{
    VecRig rig;
    rig.start();
    EXPECT_EQ (rig.engine.getMixFactor (0), 0.25f);   // snapped at note start

    // Changed after the note start, so the factors have to glide from 0.25 instead of snapping.
    rig.g.vec_xy_xpos.value = 0.25f;
    rig.g.vec_xy_ypos.value = 0.75f;
    rig.render (84, 84);                                // half of the 168-sample ramp
    EXPECT_NEAR (rig.engine.getMixTarget (0), 0.557f, 0.001f);
    // The ramp is linear: after 84 of 168 samples the factor is midway, 0.5 x (0.25 + 0.557) =
    // 0.4035.
    EXPECT_NEAR (rig.engine.getMixFactor (0), 0.5f * (0.25f + 0.557f), 0.01f);
    rig.render (84, 84);
    // 84 + 84 samples complete the ramp, and it must land on the target exactly, with no rounding
    // residue left to creep along.
    EXPECT_EQ (rig.engine.getMixFactor (0), rig.engine.getMixTarget (0));
}

//==============================================================================
TEST (VecOscPath, SegmentTimeCurveEnds)
{
    // The curve is 0.01 + 0.99 x (20^v - 1) / 19 seconds: v = 0 gives 10 ms, v = 0.5 about 0.191 s
    // and v = 1 one second.
    EXPECT_NEAR (Vantor_Synth_VecOscEngine::segmentTimeCurve (0.0f), 0.01f, 1.0e-6f);
    // The Pade exponential reads 20^1 as 19.98: the top time is 0.1 % short.
    EXPECT_NEAR (Vantor_Synth_VecOscEngine::segmentTimeCurve (1.0f), 1.0f, 2.0e-3f);
    EXPECT_NEAR (Vantor_Synth_VecOscEngine::segmentTimeCurve (0.5f),
                 0.01f + 0.99f * (std::sqrt (20.0f) - 1.0f) / 19.0f, 1.0e-4f);
}

namespace
{
/** The (from, to) pairs the path visits, in order, over `blocks` blocks of n samples. */
std::vector<std::pair<int, int>> visitOrder (VecRig& rig, int blocks, int n)
{
    // The list starts with the segment set by the note start, and a pair is added only when it
    // differs from the last. Looking once per block misses nothing, since the path moves on by at
    // most one segment per block.
    std::vector<std::pair<int, int>> order { { rig.engine.getFromPoint(), rig.engine.getToPoint() } };
    for (int b = 0; b < blocks; ++b)
    {
        rig.pathBlock (n);
        const std::pair<int, int> now { rig.engine.getFromPoint(), rig.engine.getToPoint() };
        if (now != order.back())
            order.push_back (now);
    }
    return order;
}
} // namespace

TEST (VecOscPath, OrdersOfTheThreeModes)
{
    using P = std::vector<std::pair<int, int>>;
    struct Case { int mode; P expected; };
    // Mode 0 stops at point 4, mode 1 closes the ring with 4 to 0, and mode 2 turns round at both
    // ends without repeating the end point.
    const Case cases[] = {
        { 0, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } } },
        { 1, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 0 }, { 0, 1 }, { 1, 2 } } },
        { 2, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 3 }, { 3, 2 }, { 2, 1 }, { 1, 0 }, { 0, 1 }, { 1, 2 } } },
    };

    for (const auto& c : cases)
    {
        VecRig rig;
        rig.g.vec_osc_ctrlmode = 1;
        rig.g.vec_path_mode = c.mode;
        rig.g.vec_path_gtime.value = 0.0f;   // 10 ms a segment
        rig.start();

        // 200 x 64 = 12,800 samples; a 480-sample segment takes about eight blocks, so more than
        // twenty segments pass and the longest list, ten entries, is covered.
        auto order = visitOrder (rig, 200, 64);   // 267 ms
        // Modes 1 and 2 run on past their lists, so only the leading entries are compared. The min
        // keeps a path that is too short from being padded with (0, 0) pairs.
        order.resize (std::min (order.size(), c.expected.size()));
        EXPECT_EQ (order, c.expected) << "mode " << c.mode;
    }
}

TEST (VecOscPath, OneShotHoldsAtTheLastPointThenLoopContinues)
{
    VecRig rig;
    rig.g.vec_osc_ctrlmode = 1;
    rig.g.vec_path_gtime.value = 0.0f;
    rig.g.vecPathPoints[4][0] = 0.9f;
    rig.g.vecPathPoints[4][1] = 0.1f;
    rig.start();

    // 6,400 samples, well beyond the four 480-sample segments, so the path has been resting at its
    // end for a while when it is checked.
    for (int b = 0; b < 100; ++b)
        rig.pathBlock (64);
    EXPECT_EQ (rig.engine.getToPoint(), 4);
    EXPECT_NEAR (rig.engine.getLastPosition().first, 0.9f, 1.0e-6f);
    EXPECT_NEAR (rig.engine.getLastPosition().second, 0.1f, 1.0e-6f);

    // The mode changes without a new note: the held path must leave point 4 for point 0 in the
    // very next block rather than start over at 0.
    rig.g.vec_path_mode = 1;
    rig.pathBlock (64);
    EXPECT_EQ (rig.engine.getFromPoint(), 4);
    EXPECT_EQ (rig.engine.getToPoint(), 0);
}

TEST (VecOscPath, SegmentDurations)
{
    // The time is the curve value of gtime multiplied by gmul: 0.01 s x 30 = 0.3 s, and 1 s x 30 =
    // 30 s.
    struct Case { float gtime, gmul; double seconds; };
    const Case cases[] = { { 0.0f, 1.0f, 0.01 }, { 1.0f, 1.0f, 1.0 }, { 1.0f, 30.0f, 30.0 }, { 0.0f, 30.0f, 0.3 } };

    for (const auto& c : cases)
    {
        VecRig rig;
        rig.g.vec_osc_ctrlmode = 1;
        rig.g.vec_path_mode = 1;
        rig.g.vec_path_gtime.value = c.gtime;
        rig.g.vec_path_gtimemul = c.gmul;
        rig.start();
        EXPECT_NEAR (rig.engine.getSegmentTime(), c.seconds, c.seconds * 2.0e-3);
        const double segmentSamples = std::floor (rig.engine.getSegmentTime() * rate);

        // Blocks of 16 samples until segment 1 starts: the first segment's length.
        int samples = 0;
        // The cap of about 41.7 s lies above the longest case of 30 s, so a path that never
        // advances fails the check instead of hanging the test.
        while (rig.engine.getFromPoint() == 0 && samples < 2'000'000)
        {
            // For the 10 ms case, 480 samples fill 30 blocks of 16 and the next segment shows in
            // the 31st, so the count reads 496. The tolerance of 33 is two blocks and one sample.
            rig.pathBlock (16);
            samples += 16;
        }
        // The segment ends within the block that reaches it; the next starts a block later.
        EXPECT_NEAR (samples, segmentSamples, 33.0) << "gtime " << c.gtime << " x" << c.gmul;
    }
}

TEST (VecOscPath, IndividualTimesAreSharedByBothDirections)
{
    VecRig rig;
    rig.g.vec_osc_ctrlmode = 1;
    rig.g.vec_path_mode = 2;
    rig.g.vec_path_tindiv = true;
    for (auto& t : rig.g.vec_path_itime)
        t = 0.0f;
    // Entry i belongs to the stretch between points i and i + 1, so this one must take a second
    // both from 3 to 4 and from 4 to 3.
    rig.g.vec_path_itime[3] = 1.0f;     // the segment between points 3 and 4
    rig.start();

    std::vector<std::pair<std::pair<int, int>, float>> seen;
    // Six segments reach the first one after the turn, roughly two seconds in; 8,000 blocks, over
    // ten seconds, only bound the loop.
    for (int b = 0; b < 8000 && seen.size() < 6; ++b)
    {
        rig.pathBlock (64);
        const std::pair<int, int> seg { rig.engine.getFromPoint(), rig.engine.getToPoint() };
        if (seen.empty() || seen.back().first != seg)
            seen.push_back ({ seg, rig.engine.getSegmentTime() });
    }

    // The fifth segment is 4 to 3, so with fewer entries the way back would go untested.
    ASSERT_GE (seen.size(), 5u);
    for (const auto& [seg, t] : seen)
    {
        const bool between3and4 = (seg.first == 3 && seg.second == 4) || (seg.first == 4 && seg.second == 3);
        EXPECT_NEAR (t, between3and4 ? 1.0f : 0.01f, 2.0e-3f) << seg.first << "->" << seg.second;
    }
}

TEST (VecOscPath, ShortSegmentsAdvanceOnePerBlock)
{
    VecRig rig;
    rig.g.vec_osc_ctrlmode = 1;
    rig.g.vec_path_mode = 1;
    rig.g.vec_path_gtime.value = 0.0f;   // 480 samples
    rig.start();

    for (int b = 0; b < 6; ++b)
    {
        // A segment ends within its first block; the next block starts the next one.
        const int expectedFrom = b % 5;
        // The 512-sample block outlasts the 480-sample segment by 32 samples. These are not
        // carried into the next segment: progress stays at 1 and the from-point is unchanged until
        // the next block.
        rig.pathBlock (512);
        EXPECT_EQ (rig.engine.getPathProgress(), 1.0f);
        EXPECT_EQ (rig.engine.getFromPoint(), expectedFrom);
    }

    // Each block ends at the new segment's to-point: the segment runs whole within it.
    const auto to = rig.engine.getToPoint();
    // The engine keeps positions just inside the pad, so the expected point is clamped too;
    // otherwise a point on the edge could not be compared on equal terms.
    EXPECT_NEAR (rig.engine.getLastPosition().first, std::clamp (rig.g.vecPathPoints[to][0].load(), 1.0e-7f, 0.9999999f), 1.0e-6f);
}

TEST (VecOscPath, ModeChangesNeverRunPastTheLastPoint)
{
    VecRig rig;
    rig.g.vec_osc_ctrlmode = 1;
    rig.g.vec_path_gtime.value = 0.0f;
    rig.start();

    juce::Random r (3);
    for (int b = 0; b < 5000; ++b)
    {
        // Seven blocks are 448 samples, a little less than a 480-sample segment, so the changes
        // drift through all stages of a segment, its end included.
        if (b % 7 == 0)
            rig.g.vec_path_mode = r.nextInt (3);
        rig.pathBlock (64);
        ASSERT_GE (rig.engine.getSegmentIndex(), -1);
        ASSERT_LE (rig.engine.getSegmentIndex(), 4);
    }
}

//==============================================================================
TEST (VecOscRotation, CirclesAroundThePadPositionAtItsSpeed)
{
    for (int dir : { 0, 1 })
    {
        VecRig rig;
        rig.g.vec_rotm_onoff = true;
        rig.g.vec_rotm_dir = dir;
        rig.g.vec_rotm_wid.value = 0.5f;     // radius 0.25
        rig.g.vec_rotm_fspd.value = 1.0f;    // 1 Hz x multiplier
        rig.g.vec_rotm_spdmul = 1.0f;
        rig.g.vec_rotm_ph = 0.25f;
        rig.start();

        // At 1 Hz each block turns the position by 3.6 degrees, small enough for the direction to
        // be read from two successive angles.
        const int n = 480;                   // 10 ms: 0.01 of a turn a block
        double lastAngle = 0.0, turned = 0.0;
        for (int b = 0; b < 300; ++b)
        {
            rig.render (n, n);
            const auto [x, y] = rig.engine.getLastPosition();
            EXPECT_NEAR (std::hypot (x - 0.5, y - 0.5), 0.25, 1.0e-4);
            const double angle = std::atan2 (y - 0.5, x - 0.5);
            if (b >= 100)   // after the speed ramp
            {
                double d = angle - lastAngle;
                // atan2 jumps by a whole turn at +-pi, so the nearest whole turn is taken out:
                // from 3.12 to -3.10 reads as -6.22 and becomes about +0.063, the expected step.
                d -= juce::MathConstants<double>::twoPi * std::round (d / juce::MathConstants<double>::twoPi);
                turned += d;
            }
            // Updated during the skipped blocks as well; otherwise the first counted step, at
            // block 100, would be measured from a stale angle.
            lastAngle = angle;
        }
        // 200 blocks of 10 ms at 1 Hz: two turns, counter-clockwise unless reversed.
        EXPECT_NEAR (turned / juce::MathConstants<double>::twoPi, dir == 0 ? 2.0 : -2.0, 0.02) << "dir " << dir;
    }
}

TEST (VecOscRotation, ZeroWidthLeavesThePositionAndFullWidthIsClamped)
{
    VecRig rig;
    rig.g.vec_rotm_onoff = true;
    rig.g.vec_rotm_wid.value = 0.0f;
    rig.start();
    rig.render (256);
    EXPECT_EQ (rig.engine.getLastPosition(), std::make_pair (0.5f, 0.5f));

    // Full width is a radius of 0.5, so around x = 0.9 the circle would reach 1.4 and the clamp
    // has to hold it inside the pad.
    rig.g.vec_rotm_wid.value = 1.0f;
    rig.g.vec_xy_xpos.value = 0.9f;
    for (int b = 0; b < 200; ++b)
    {
        rig.render (256);
        const auto [x, y] = rig.engine.getLastPosition();
        ASSERT_GE (x, 0.000001f);
        ASSERT_LE (x, 0.999999f);
        ASSERT_GE (y, 0.000001f);
        ASSERT_LE (y, 0.999999f);
    }
}

//==============================================================================
TEST (VecOscRender, EachUnitPlaysItsPitch)
{
    struct Case { float oct, tune, fine; double hz; };
    // Tune counts semitones, and a fine value of 1 is half a semitone: fine 0.5 one octave down
    // gives 220 x 2^(0.5/24), about 223.2 Hz.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 440.0 },
        { 1.0f, 0.0f, 0.0f, 880.0 },
        { -2.0f, 0.0f, 0.0f, 110.0 },
        { 0.0f, 7.0f, 0.0f, 440.0 * std::pow (2.0, 7.0 / 12.0) },
        { -1.0f, 0.0f, 0.5f, 220.0 * std::pow (2.0, 0.5 / 24.0) },
    };

    for (const auto& c : cases)
    {
        VecRig rig;
        for (auto& u : rig.g.vec_osc)
        {
            u.oct = c.oct;
            u.tune.value = c.tune;
            u.fine.value = c.fine;
        }
        rig.start();
        // Fine tune settles in 48 blocks (its ramp steps once a block); measure after that.
        const auto out = rig.render (36000);
        // The 48 blocks of 256 end at sample 12,288, so starting at 16,000 leaves the fine ramp
        // out. Unit u owns channels 2u and 2u + 1; the left one is measured.
        for (int u = 0; u < 4; ++u)
            EXPECT_NEAR (centsBetween (measureFrequency (tail (out[(size_t) (2 * u)], 16000), rate), c.hz), 0.0, 1.0)
                << "unit " << u + 1 << " expected " << c.hz;
    }
}

TEST (VecOscRender, CentreLevelIsPointThreeTimesAQuarterTimesTheGainCurves)
{
    VecRig rig;
    rig.start();
    const auto out = rig.render (9600);
    // Sine tables peak at 0.999; level curve(1) = 1, pan curve(0.5) = sqrt 0.5.
    const float expected = 0.3f * 0.25f * 0.999f * std::sqrt (0.5f);
    for (size_t c = 0; c < 8; ++c)
        EXPECT_NEAR (peakOf (out[c], 4800), expected, 0.02f * expected) << "channel " << c;
}

TEST (VecOscRender, PanAndMixPlaceEachUnit)
{
    VecRig rig;
    rig.g.vec_osc[1].pan.value = 0.000001f;       // unit 2 hard left
    // At its own corner a unit has a mix factor of about 1, so unit 3 should peak near 0.3 x 0.999
    // x 0.7071 = 0.212, without the quarter of the centre position.
    rig.g.vec_xy_xpos.value = 0.000001f;          // unit 3's corner
    rig.g.vec_xy_ypos.value = 0.000001f;
    rig.start();
    const auto out = rig.render (9600);

    EXPECT_LT (peakOf (out[0], 4800), 1.0e-4f);            // unit 1 mixed out
    EXPECT_LT (peakOf (out[6], 4800), 1.0e-4f);            // unit 4 mixed out
    EXPECT_NEAR (peakOf (out[4], 4800), 0.3f * 0.999f * std::sqrt (0.5f), 0.01f);   // unit 3 alone

    rig.g.vec_xy_xpos.value = 0.5f;
    rig.g.vec_xy_ypos.value = 0.5f;
    const auto centre = rig.render (9600);
    // Hard left the pan curve is about 1 instead of 0.7071, so the peak is 0.3 x 0.25 x 0.999 =
    // 0.075.
    EXPECT_GT (peakOf (centre[2], 4800), 0.07f);            // unit 2 left
    EXPECT_LT (peakOf (centre[3], 4800), 1.0e-3f);          // and not right
}

TEST (VecOscRender, SoloKeepsOnlyTheSoloedPair)
{
    VecRig rig;
    // The index counts from 0: 2 is unit 3, on channels 4 and 5. The other units must be exactly
    // zero from the first sample, not merely faded down.
    rig.g.vecSoloIndex = 2;
    rig.start();
    const auto out = rig.render (4800);
    for (size_t c = 0; c < 8; ++c)
    {
        if (c == 4 || c == 5)
            EXPECT_GT (peakOf (out[c], 2400), 0.03f) << c;
        else
            EXPECT_EQ (peakOf (out[c]), 0.0f) << c;
    }
}

TEST (VecOscRender, LevelJumpDecaysThroughTheGainSmoother)
{
    VecRig rig;
    // level and pan take separate channel pairs of dummy, so that neither overwrites the other.
    auto level = rig.dummy.getSubsetChannelBlock (0, 2).getSubBlock (0, 256);
    auto pan = rig.dummy.getSubsetChannelBlock (2, 2).getSubBlock (0, 256);
    auto a = rig.modA.getSubBlock (0, 256);

    for (int b = 0; b < 20; ++b)
        rig.engine.prepareVolPan (a, level, pan, rig.modB, rig.g, 256, 0);
    // level already includes the pan gain: volume curve 1 times sqrt (0.5) on the left. Twenty
    // blocks, about 107 ms, are ample for settling.
    const float settled = level.getSample (0, 255);
    EXPECT_NEAR (settled, std::sqrt (0.5f), 1.0e-3f);

    rig.g.vec_osc[0].vol.value = 0.0f;
    // With the 500 Hz one-pole the first sample keeps about 97 % of the settled gain. Sample 96, 2
    // ms on, is down to about 0.2 % but still above zero, which shows a decay and not a cut.
    rig.engine.prepareVolPan (a, level, pan, rig.modB, rig.g, 256, 0);
    EXPECT_GT (level.getSample (0, 0), 0.9f * settled);     // no step
    EXPECT_LT (level.getSample (0, 96), 0.01f * settled);   // gone within 2 ms
    EXPECT_GT (level.getSample (0, 96), 0.0f);
}

// A settled smoother on unmodulated gains fills its block instead of running the recursion:
// every block, settling or settled, must equal the one-pole run sample by sample on the gain
// curves, bit for bit, and report the same "audible" flag.
TEST (VecOscRender, SettledGainSmootherMatchesTheRecursion)
{
    VecRig rig;
    juce::SharedResourcePointer<VantorTables> tables;
    auto level = rig.dummy.getSubsetChannelBlock (0, 2).getSubBlock (0, 256);
    auto pan = rig.dummy.getSubsetChannelBlock (2, 2).getSubBlock (0, 256);
    auto a = rig.modA.getSubBlock (0, 256);
    auto& row = rig.g.vec_osc[2];

    // Coefficient of a trapezoidal one-pole at 500 Hz. It has to be formed in float in just this
    // way, since the comparison below is exact.
    const float g = std::tan (juce::MathConstants<float>::pi * 500.0f / (float) rate);
    const float gc = g / (1.0f + g);
    // Filter state for left and right. It starts at zero like the freshly prepared engine and
    // carries over between settings, so each change begins from the previous gain.
    float s[2] {};

    struct Setting { int blocks; float vol, pan; };
    // Sixty blocks, 320 ms, let the smoother settle so that the filled blocks are reached. The
    // third setting repeats the second to check that it stays settled, and volume 0 followed by
    // 0.7 covers dying away and waking up.
    for (const auto& set : { Setting { 60, 1.0f, 0.5f }, Setting { 60, 0.3f, 0.8f }, Setting { 5, 0.3f, 0.8f },
                             Setting { 60, 0.0f, 0.8f }, Setting { 60, 0.7f, 0.1f } })
    {
        row.vol.value = set.vol;
        row.pan.value = set.pan;
        const float gain = tables->table[VantorTables::pow165] (juce::jlimit (1.0e-8f, 1.0f, set.vol));
        const float p = juce::jlimit (1.0e-8f, 1.0f, set.pan);
        const float x[2] { gain * tables->table[VantorTables::sqrtCurve] (1.0f - p),
                           gain * tables->table[VantorTables::sqrtCurve] (p) };

        for (int b = 0; b < set.blocks; ++b)
        {
            const bool audible = rig.engine.prepareVolPan (a, level, pan, rig.modB, rig.g, 256, 2);
            float peak = 0.0f;
            for (int i = 0; i < 256; ++i)
                for (int c = 0; c < 2; ++c)
                {
                    // One trapezoidal step: v is half the state's change, the output y is the
                    // state plus v, and the new state is y plus v.
                    const float v = (x[c] - s[c]) * gc;
                    const float y = s[c] + v;
                    s[c] = y + v;
                    peak = juce::jmax (peak, y);
                    ASSERT_EQ (level.getSample (c, i), y) << "vol " << set.vol << ", block " << b << ", sample " << i;
                }
            // Tiny states are flushed once per block, after its last sample; flushing at another
            // point would break the bitwise match in later blocks.
            for (auto& state : s)
                state = std::abs (state) < Vantor_Synth_VecOscEngine::tinyState ? 0.0f : state;
            EXPECT_EQ (audible, peak > 1.0e-6f);
        }
    }
}

TEST (VecOscRender, StartPhasesAndPhaseLink)
{
    VecRig rig;
    // The setting counts from 1: (91 - 1) / 360 = 0.25 of a cycle.
    for (auto& u : rig.g.vec_osc)
        u.ph = 91;
    rig.start();
    for (int u = 0; u < 4; ++u)
        EXPECT_NEAR (rig.engine.getStartPhase (u), 0.25f, 1.0e-4f);

    // A setting of 0 asks for a random phase. Unit 2 still holds 91, so without the link it would
    // start at 0.25 instead of following unit 1.
    rig.g.vec_osc[0].ph = 0;
    rig.g.vec_osc[1].phlink = true;
    rig.start();
    const float first = rig.engine.getStartPhase (0);
    EXPECT_EQ (rig.engine.getStartPhase (1), first);
    rig.start();
    EXPECT_NE (rig.engine.getStartPhase (0), first);   // random each note
}

TEST (VecOscRender, ANewWaveIsHeardAtTheNextBlock)
{
    VecRig rig;
    rig.osc.userWaves[0].numTables = 0;         // unit 1 has no table yet
    rig.start();
    EXPECT_EQ (peakOf (rig.render (2048)[0]), 0.0f);

    // Neither setTables nor a note start follows: the running note has to pick up the rebuilt
    // table by itself.
    rig.loadSine (0);
    EXPECT_GT (peakOf (rig.render (256)[0], 128), 0.01f);
}

TEST (VecOscRender, TrailRecordsOnePositionPerBlockWithoutGrowing)
{
    VecRig rig;
    rig.start();
    rig.osc.vecXyTrace.clear();
    rig.osc.vecTraceRecording = true;
    const auto capacity = rig.osc.vecXyTrace.capacity();
    ASSERT_GT (capacity, 0u);

    // 2,560 samples in blocks of 256 make ten blocks, hence ten positions.
    rig.render (2560);
    EXPECT_EQ (rig.osc.vecXyTrace.size(), 10u);
    EXPECT_EQ (rig.osc.vecXyTrace.back(), std::make_pair (0.5f, 0.5f));

    rig.g.vec_osc_ctrlmode = 1;
    // One-sample blocks still count as blocks, so this offers at least 100 positions more than
    // fit; the surplus must be dropped, because growing the trace would allocate memory during
    // rendering.
    for (size_t b = 0; b < capacity + 100; ++b)
        rig.pathBlock (1);
    EXPECT_EQ (rig.osc.vecXyTrace.size(), capacity);
    EXPECT_EQ (rig.osc.vecXyTrace.capacity(), capacity);   // never reallocated

    rig.osc.vecTraceRecording = false;
    rig.osc.vecXyTrace.clear();
    rig.render (256);
    EXPECT_TRUE (rig.osc.vecXyTrace.empty());
}

TEST (VecOscRender, ExtremeSettingsAndRandomAutomationStayFiniteAndBounded)
{
    VecRig rig;
    juce::Random r (11);
    auto pick = [&r] (float lo, float hi)
    {
        // A quarter of the draws each give the lower end, the upper end, +-100000 far outside the
        // range, and a value in between.
        const int k = r.nextInt (4);
        return k == 0 ? lo : k == 1 ? hi : k == 2 ? (r.nextBool() ? 100000.0f : -100000.0f) : lo + (hi - lo) * r.nextFloat();
    };

    // Every audio-rate source swings fully; both slots of every vector target are in use.
    for (size_t c = 0; c < 16; ++c)
        for (int i = 0; i < maxBlock; ++i)
            rig.modA.setSample ((int) c, i, std::sin (0.05f * (float) (i + 37 * (int) c)));
    for (int k = 0; k < 7; ++k)
        rig.modB.setSample (0, k, 1.0f);

    auto modulate = [&] (SynthGlobalData::ModTarget& t)
    {
        t.modsrc[0] = 1 + r.nextInt (23);
        t.modsrc[1] = 1 + r.nextInt (23);
        t.moddep[0] = pick (-1.0f, 1.0f);
        t.moddep[1] = pick (-1.0f, 1.0f);
        t.modActive = true;
        t.modState = 3;
    };

    float worst = 0.0f;
    for (int round = 0; round < 60; ++round)
    {
        for (auto& u : rig.g.vec_osc)
        {
            u.oct = pick (-2.0f, 2.0f);
            // Gives -20 to 379, past both ends of the 1 to 360 degree range and including the
            // random setting 0.
            u.ph = r.nextInt (400) - 20;
            u.phlink = r.nextBool();
            for (auto* t : { &u.tune, &u.fine, &u.vol, &u.pan })
            {
                t->value = pick (-12.0f, 12.0f);
                modulate (*t);
            }
        }
        for (auto* t : { &rig.g.vec_xy_xpos, &rig.g.vec_xy_ypos, &rig.g.vec_path_gtime, &rig.g.vec_rotm_fspd, &rig.g.vec_rotm_wid })
        {
            t->value = pick (0.0f, 1.0f);
            modulate (*t);
        }
        rig.g.vec_osc_ctrlmode = r.nextInt (4) - 1;
        rig.g.vec_path_mode = r.nextInt (4) - 1;
        rig.g.vec_path_tindiv = r.nextBool();
        rig.g.vec_path_gtimemul = pick (1.0f, 30.0f);
        for (int k = 0; k < 5; ++k)
        {
            rig.g.vec_path_itime[k] = pick (0.0f, 1.0f);
            rig.g.vec_path_itimemul[k] = pick (1.0f, 30.0f);
            rig.g.vecPathPoints[k][0] = pick (0.0f, 1.0f);
            rig.g.vecPathPoints[k][1] = pick (0.0f, 1.0f);
        }
        rig.g.vec_rotm_onoff = r.nextBool();
        rig.g.vec_rotm_dir = r.nextInt (3);
        rig.g.vec_rotm_ph = pick (0.0f, 1.0f);
        rig.g.vec_rotm_spdmul = pick (1.0f, 20.0f);
        // Gives -2 to 4, so the index also falls outside the four units on both sides.
        rig.g.vecSoloIndex = r.nextInt (7) - 2;
        rig.g.vibRateHz = pick (-20.0f, 20.0f);
        rig.g.synth_vib_osc1dep.value = 1.0f;

        // The remaining rounds carry on with the sounding note, so the settings also jump in
        // mid-note and the engine state builds up from round to round.
        if (round % 10 == 0)
            rig.start ((float) r.nextInt (128));
        else if (round % 5 == 0)
            rig.engine.startNoteChange (rig.g, (float) r.nextInt (128), (float) r.nextInt (128), 1.0f, 1.0, 0);

        const int n = 1 + r.nextInt (maxBlock);
        const auto out = rig.render (n, n);
        for (size_t c = 0; c < 8; ++c)
            for (float v : out[c])
            {
                // Has to come before the maximum: std::max (worst, NaN) returns worst, so a
                // not-a-number would otherwise vanish unnoticed.
                ASSERT_TRUE (std::isfinite (v)) << "round " << round << " channel " << c;
                worst = std::max (worst, std::abs (v));
            }
    }
    EXPECT_LT (worst, 1.0f);
}

TEST (VecOscRender, UnpreparedOrEmptyCallsAreHarmless)
{
    // Built by hand instead of with VecRig, whose constructor already prepares the engine and
    // loads the tables.
    OscData osc;
    SynthGlobalData g;
    Vantor_Synth_VecOscEngine engine (osc);
    std::array<WaveTableOsc, 4> oscs;
    ZuSsePhasor<float> vib;
    juce::HeapBlock<char> mem;
    juce::dsp::AudioBlock<float> b (mem, 10, 64, 16);
    b.clear();
    auto one = b.getSingleChannelBlock (0);

    // Even the note start comes before prepare here, so it must cope with an engine that has no
    // sample rate yet.
    engine.startNote (g, 60.0f, -1.0f, 1.0f, 1.0, 0);
    engine.processOsc (oscs, b, b, b, b, one, one, b, one, b, one, vib, g, 0.0f, 0, 64);   // not prepared
    engine.prepare ({ 48000.0, 64, 2 });
    engine.processOsc (oscs, b, b, b, b, one, one, b, one, b, one, vib, g, 0.0f, 0, 0);
    engine.processOsc (oscs, b, b, b, b, one, one, b, one, b, one, vib, g, 0.0f, 0, 64);   // no tables: silence
    for (size_t c = 0; c < 8; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (b.getSample ((int) c, i), 0.0f);
}

// Letting the vibrato LFO go unrendered while no unit's vibrato may read it renders what the
// engine renders with the LFO every block, to the bit, while a unit's depth comes and goes.
TEST (VecOscRender, UnrenderedVibratoLfoChangesNothing)
{
    VecRig always, gated;
    for (auto* rig : { &always, &gated })
    {
        // The rig's constructor has already prepared the engine, so it is seeded and then prepared
        // again; both rigs then draw the same random values, without which a bitwise comparison
        // would mean nothing.
        rig->engine.seedRandom (7);
        rig->engine.prepare ({ rate, (juce::uint32) maxBlock, 2 });
        rig->g.vec_osc_ctrlmode = 0;
        rig->start (57.0f);
    }

    // Comparing the bits is stricter than ==, which takes 0.0 and -0.0 for equal.
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    for (int part = 0; part < 3; ++part)
    {
        // The depth goes 0, 0.7, 0 within one held note, so the gate has to open and close again
        // while the sound runs on.
        for (auto* rig : { &always, &gated })
            rig->g.synth_vib_osc2dep.value = part == 1 ? 0.7f : 0.0f;

        const auto a = always.render (12000, 200);
        const auto b = gated.render (12000, 200, true);
        for (size_t c = 0; c < a.size(); ++c)
            for (size_t i = 0; i < a[c].size(); ++i)
                ASSERT_EQ (bitsOf (a[c][i]), bitsOf (b[c][i])) << "part " << part << " channel " << c << " sample " << i;
        // The phase must advance even while the LFO is not rendered; otherwise the vibrato would
        // resume at the wrong point of its cycle when the depth returns.
        const float pa = always.vibrato.getCurPhasePos(), pb = gated.vibrato.getCurPhasePos();
        EXPECT_EQ (bitsOf (pa), bitsOf (pb)) << part;
    }
    // Shows that the gate really closed; had it stayed open, the two rigs would match without
    // testing anything.
    EXPECT_FALSE (gated.engine.vibratoLfoWanted);   // the last part rests at depth 0 again
}

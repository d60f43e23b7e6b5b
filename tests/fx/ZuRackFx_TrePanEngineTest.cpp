/*
 * Tests the tremolo and pan unit: its parameter table, its rate and gain laws, and its engine
 * alone and in the rack. Many tests feed a constant 1, so that each output channel is the gain the
 * oscillator gave it and can be checked directly for depth, phase distance and rate. Parameters,
 * tempo and host position go through the model, which the engine reads as blocks run, and display
 * values come back through it under a flag. Since changes glide over blocks, tests that measure
 * settled values run enough audio first.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "fx/ZuRackFx_TrePanEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"
#include "tests/fx/RackFixture.h"

namespace vantor::test
{
namespace
{
struct TrePanUnit
{
    explicit TrePanUnit (double rate = 48000.0, int maxBlock = 512) : rig (rate, maxBlock)
    {
        // The model gets its table and values before the rig attaches the engine, so the engine
        // starts from them.
        startModel (model);
        rig.attach (engine);
    }
    void set (const char* id, float v) { model.setParamVal (id, v); }

    // Members are built in this order: the engine takes a reference to the model, so the model has
    // to be declared first and outlive it.
    FxTrePanData model;
    ZuRackFx_TrePanEngine engine { model };
    FxUnitRig rig;
};

// Two channels of a constant. With the default of 1 the processed samples are the channel gains
// themselves.
juce::AudioBuffer<float> dcBuffer (int length, float v = 1.0f)
{
    juce::AudioBuffer<float> b (2, length);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), v, length);
    return b;
}

//==============================================================================
TEST (FxTrePanData, ListsTheCatalogueFamilyInItsOwnOrder)
{
    FxTrePanData d;
    d.createParamMap();
    const auto family = Vantor_ParamProfile::idsWithPrefixes ({ "fx_trepan_" });
    // One on/off name, five mod params of five ids each and two single fields make 28. The
    // comparison uses sets because the unit's order need not match the catalogue's.
    EXPECT_EQ (d.ids.size(), 28);
    EXPECT_EQ (std::set<juce::String> (d.ids.begin(), d.ids.end()), std::set<juce::String> (family.begin(), family.end()));
    EXPECT_EQ (d.unitTree.getType().toString(), "AudioFX_TrePan");

    const std::pair<int, const char*> positions[] { { 0, "fx_trepan_onoff" }, { 1, "fx_trepan_rate" },
        { 6, "fx_trepan_ph" }, { 11, "fx_trepan_strt" }, { 16, "fx_trepan_shape" }, { 21, "fx_trepan_depth" },
        { 26, "fx_trepan_wave" }, { 27, "fx_trepan_sync" } };
    for (auto [index, id] : positions)
        EXPECT_EQ (d.ids[index], id);
    // Mod params are counted from zero without the on/off switch, so index 4 is the fifth and
    // last.
    EXPECT_EQ (d.getModParam (4), &d.depth);

    d.setParamVal ("fx_trepan_wave", 7.0f);
    d.setParamVal ("fx_trepan_sync", 2.9f);
    EXPECT_EQ (d.wave, 2) << "a corrupt value stays in the table range";
    EXPECT_EQ (d.sync, 2);
    d.updateVtState();
    EXPECT_EQ ((int) d.unitTree["fx_trepan_sync"], 2);
    EXPECT_FALSE (d.unitTree.hasProperty ("fx_trepan_onoff"));
}

TEST (TrePanLaws, WorkedValues)
{
    struct Case { const char* what; double got, want, tol; };
    // The free rate is 20^(2x - 1) Hz, so modulation that pushes x to 2 reaches 20^3 = 8000 Hz.
    // The gain is 1 - depth * (1 - u) with u the shaped wave mapped to 0..1: at the wave minimum u
    // is 0, and a depth of 0.4 leaves 0.6. At shape 0.99 a wave value of 0.2 is already bent up to
    // about 0.98.
    const Case cases[] {
        { "free rate 0", ZuRackFx_TrePanEngine::freeRateHz (0.0), 0.05, 1e-8 },
        { "free rate 0.5", ZuRackFx_TrePanEngine::freeRateHz (0.5), 1.0, 1e-7 },
        { "free rate 1", ZuRackFx_TrePanEngine::freeRateHz (1.0), 20.0, 1e-6 },
        { "free rate pushed to 2", ZuRackFx_TrePanEngine::freeRateHz (2.0), 8000.0, 1e-3 },
        { "synced 0.999999 (1/32 beat) at 120", ZuRackFx_ProcBase::getSyncedRate2 (0, 0.999999f, 120.0f), 64.0, 1e-4 },
        { "synced 0.00001 (32 beats) at 120", ZuRackFx_ProcBase::getSyncedRate2 (0, 0.00001f, 120.0f), 1.0 / 16.0, 1e-6 },
        { "gain at the wave minimum, depth 1", ZuRackFx_TrePanEngine::gainFor (-1.0f, 0.0f, 1.0f), 0.0, 1e-7 },
        { "gain at the wave maximum", ZuRackFx_TrePanEngine::gainFor (1.0f, 0.5f, 0.7f), 1.0, 1e-6 },
        { "depth 0.4 floor", ZuRackFx_TrePanEngine::gainFor (-1.0f, 0.99f, 0.4f), 0.6, 1e-6 },
        { "shape 0.99 squares the wave", ZuRackFx_TrePanEngine::gainFor (0.2f, 0.99f, 1.0f), 0.5 + 0.5 * 0.2 * 1.99 / (0.01 + 0.396), 1e-5 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.got, c.want, c.tol) << c.what;
}

//==============================================================================
TEST (ZuRackFx_TrePanEngine, RightPhaseHalfGivesComplementaryGains)
{
    // Only waves 0 and 1 are used; the check needs a wave whose value half a cycle later is its
    // negative.
    for (int wave : { 0, 1 })
    {
        TrePanUnit u;
        const float K = 0.6f;
        u.set ("fx_trepan_wave", (float) wave);
        u.set ("fx_trepan_ph", 0.5f);
        u.set ("fx_trepan_depth", K);
        u.set ("fx_trepan_rate", 0.75f);
        auto b = dcBuffer (48000);
        u.rig.run (u.engine, b);

        // The distance glides in over 48 blocks of 256 samples; measure after that.
        double worst = 0.0, spread = 0.0;
        for (int i = 48 * 256; i < b.getNumSamples(); ++i)
        {
            // Half a cycle apart, the gains are 1 - K + K * u and 1 - K + K * (1 - u). Their sum
            // is 2 - K at every moment, 1.4 for K = 0.6.
            worst = std::max (worst, std::abs (b.getSample (0, i) + b.getSample (1, i) - (2.0 - K)));
            spread = std::max (spread, (double) std::abs (b.getSample (0, i) - b.getSample (1, i)));
        }
        // Both channels read 128-point tables half a cycle apart; their interpolation errors
        // differ by a few 1e-4 (more at the triangle's peak, which lies between points).
        EXPECT_LT (worst, wave == 0 ? 1e-3 : 2e-2) << "wave " << wave;
        // Two equal gains of 0.7 would also sum to 1.4, so this makes sure that the channels
        // really differ.
        EXPECT_GT (spread, 0.5 * K) << "the channels alternate";
    }
}

TEST (ZuRackFx_TrePanEngine, MeasuredRateMatchesTheFreeRate)
{
    TrePanUnit u;
    u.set ("fx_trepan_rate", 0.75f);     // 20^0.5 = 4.472 Hz
    auto b = dcBuffer (3 * 48000);
    u.rig.run (u.engine, b);

    // Upward crossings of the mid level, first to last, over whole cycles.
    std::vector<int> ups;
    // The first second is left out so that the start does not count. The remaining two seconds
    // hold about nine cycles at 4.47 Hz.
    for (int i = 48000; i < b.getNumSamples(); ++i)
        if (b.getSample (0, i - 1) < 0.5f && b.getSample (0, i) >= 0.5f)
            ups.push_back (i);
    ASSERT_GE (ups.size(), 3u);
    // The span between n crossings is n - 1 whole cycles; dividing by n would read too high a
    // count for the time.
    const double hz = 48000.0 * (double) (ups.size() - 1) / (double) (ups.back() - ups.front());
    EXPECT_NEAR (hz, std::sqrt (20.0), 0.01);
    EXPECT_NEAR (u.engine.getOscillatorHz(), std::sqrt (20.0), 1e-3);
}

TEST (ZuRackFx_TrePanEngine, SyncedRateFollowsTheModelTempo)
{
    struct Case { int sync; float bpm; double hz; };
    // Sync 1, 2 and 3 multiply the beat rate by 1, two thirds and one and a half. 90 BPM is 1.5
    // beats a second, which gives 1.5, 1.0 and 2.25 Hz.
    const Case cases[] { { 1, 90.0f, 1.5 }, { 2, 90.0f, 1.0 }, { 3, 90.0f, 2.25 }, { 1, 150.0f, 2.5 } };
    for (const auto& c : cases)
    {
        TrePanUnit u;
        u.model.bpm = c.bpm;
        // The tempo is held twice, as BPM and as its reciprocal, and the two must be changed
        // together.
        u.model.invBpm = 1.0f / c.bpm;
        u.set ("fx_trepan_sync", (float) c.sync);
        u.set ("fx_trepan_rate", 0.5f);     // index 5: one cycle per beat
        auto b = dcBuffer (256 * 60);
        u.rig.run (u.engine, b);
        EXPECT_NEAR (u.engine.getOscillatorHz(), c.hz, 1e-4) << c.sync << " @ " << c.bpm;
    }
}

TEST (ZuRackFx_TrePanEngine, HostStartAlignsThePhaseAtTheHostTempo)
{
    // One cycle per beat at 90 BPM; playback starts at beat 2.25, so the phase must be a
    // quarter cycle in (a fixed 120 BPM clock would put it at 0.6875).
    TrePanUnit u;
    u.model.bpm = 90.0f;
    u.model.invBpm = 1.0f / 90.0f;
    u.set ("fx_trepan_sync", 1.0f);
    u.set ("fx_trepan_rate", 0.5f);
    auto settle = dcBuffer (256 * 60);
    u.rig.run (u.engine, settle);

    // A position of 0 or more marks playback starting at that beat, given in beats. It has to be
    // in place before the block runs and goes back to -1 afterwards.
    u.model.hostPosition = 2.25;
    auto one = dcBuffer (256);
    u.rig.run (u.engine, one);
    u.model.hostPosition = -1.0;

    // The phase is read after the block, so it has moved on from 0.25 by 1.5 * 256 / 48000 = 0.008
    // cycles.
    const double expected = 0.25 + 1.5 * 256.0 / 48000.0;
    EXPECT_NEAR (u.engine.getOscillatorPhase(), expected, 1e-4);

    // Stopped transport (-1) leaves the phase running free.
    const float before = u.engine.getOscillatorPhase();
    u.rig.run (u.engine, one);
    EXPECT_NEAR (u.engine.getOscillatorPhase(), before + 1.5 * 256.0 / 48000.0, 1e-4);
}

TEST (ZuRackFx_TrePanEngine, DisplayValuesWaitForThePanel)
{
    TrePanUnit u;
    u.set ("fx_trepan_ph", 0.5f);
    auto b = dcBuffer (512);
    // The display flag starts raised, and while it is up the engine leaves the display values
    // alone. They stay at 0 here although audio ran.
    u.rig.run (u.engine, b);
    EXPECT_EQ (u.model.leftDisplay.load(), 0.0f) << "nothing written before a panel cleared the flag";

    // The display takes each raise exactly once.
    EXPECT_TRUE (u.model.takeDisplayFlag());
    EXPECT_FALSE (u.model.takeDisplayFlag());
    // With the flag taken, this run writes new values and raises it again.
    u.rig.run (u.engine, b);
    EXPECT_TRUE (u.model.takeDisplayFlag());
    const float l = u.model.leftDisplay.load(), r = u.model.rightDisplay.load();
    EXPECT_LE (std::abs (l), 1.0f);
    EXPECT_NEAR (l, -r, 0.02f) << "half a cycle apart on the display sine";
}

TEST (ZuRackFx_TrePanEngine, MinimumDepthLeavesTheSignal)
{
    TrePanUnit u;
    // At depth 0 the gain formula gives 1 for any wave value, so the output is the input.
    u.set ("fx_trepan_depth", 0.0f);
    auto b = sineBuffer (440.0, 48000.0, 24000);
    const auto input = b;
    u.rig.run (u.engine, b);
    // The first 2400 samples are skipped because the depth still glides down from its earlier
    // value.
    for (int i = 2400; i < b.getNumSamples(); i += 13)
        EXPECT_NEAR (b.getSample (1, i), input.getSample (1, i), 1e-6f);
}

TEST (ZuRackFx_TrePanEngine, StaysFiniteAtTheExtremes)
{
    for (double fs : { 22050.0, 192000.0 })
        for (float v : { 0.0f, 1.0f })
            for (int sync : { 0, 3 })
            {
                TrePanUnit u (fs);
                u.set ("fx_trepan_sync", (float) sync);
                u.set ("fx_trepan_wave", v * 2.0f);
                for (const char* id : { "fx_trepan_rate", "fx_trepan_ph", "fx_trepan_strt", "fx_trepan_shape", "fx_trepan_depth" })
                {
                    const juce::String s (id);
                    u.set (id, v);
                    // Source 9 is set to 1 below, so a depth of plus or minus 1 pushes each
                    // parameter about one full range past its end: near 2 for v = 1 and near -1
                    // for v = 0.
                    u.model.setParamVal (s + "_modsrc1", 9.0f);
                    u.model.setParamVal (s + "_moddep1", v > 0.5f ? 1.0f : -1.0f);
                }
                u.rig.setSource (9, 1.0f);
                // A float near 1e12 moves in steps of 65536 and has no fraction left, so a phase
                // taken from such a value in single precision would be lost.
                u.model.hostPosition = 1.0e12;      // far into a song: the phase must stay sane
                auto b = sineBuffer (100.0, fs, (int) fs / 2, 100000.0f);
                u.rig.run (u.engine, b, 100);
                // The gain does not exceed 1, so the bound is the input's peak of 100000 plus a
                // little for rounding.
                EXPECT_TRUE (finiteAndBounded (b, 100001.0f)) << fs << " " << v << " " << sync;
            }
}

TEST (ZuRackFx_TrePanEngine, SwitchedOffFadesToDryThenPassesInput)
{
    TrePanUnit u;
    u.set ("fx_trepan_rate", 1.0f);
    auto warm = dcBuffer (4800);
    u.rig.run (u.engine, warm);

    u.set ("fx_trepan_onoff", 0.0f);
    auto b = sineBuffer (500.0, 48000.0, 9600);
    // The rig overwrites b in place, so the comparison needs its own copy of the input.
    const auto input = b;
    u.rig.run (u.engine, b, 256);
    // The fade takes 2400 samples and ends inside the tenth block of 256, which finishes at 2560.
    // From there the input passes bit for bit.
    for (int i = 2560; i < b.getNumSamples(); ++i)
        ASSERT_EQ (b.getSample (0, i), input.getSample (0, i)) << i;
    double diff = 0;
    for (int i = 0; i < 1200; ++i)
        diff += std::abs (b.getSample (0, i) - input.getSample (0, i));
    EXPECT_GT (diff, 1.0) << "the tremolo still acts early in the fade";
}

TEST (ZuRackFx_TrePanEngine, PrepareAgainGivesAFreshUnit)
{
    FxTrePanData model;
    startModel (model);
    model.setParamVal ("fx_trepan_strt", 0.3f);
    model.setParamVal ("fx_trepan_rate", 0.8f);
    ZuRackFx_TrePanEngine fresh (model), used (model);
    FxUnitRig rig;

    rig.attach (used);
    // The warm-up runs under another sync mode so that this engine carries a different rate and
    // phase than a new one would have.
    model.setParamVal ("fx_trepan_sync", 2.0f);
    auto warm = dcBuffer (12000);
    rig.run (used, warm);
    model.setParamVal ("fx_trepan_sync", 0.0f);
    // Attaching again has to clear what the warm-up left behind. Both engines share the model,
    // whose parameters are back to the same values before either is prepared and stay unchanged
    // during the comparison.
    rig.attach (used);
    rig.attach (fresh);

    auto a = sineBuffer (321.0, 48000.0, 9000);
    auto b = a;
    rig.run (fresh, a);
    rig.run (used, b);
    for (int i = 0; i < a.getNumSamples(); i += 7)
        ASSERT_EQ (a.getSample (1, i), b.getSample (1, i)) << i;
}

TEST (ZuRackFx_TrePanEngine, RunsAsTypeTwentyThreeInTheRack)
{
    RackFixture f;
    // All units are off before this one is switched on, so that the measured swing can come from
    // this unit alone.
    f.allUnitsOff();
    f.trePan.onOff = true;
    f.trePan.setParamVal ("fx_trepan_rate", 1.0f);
    f.chain.setFxOrderStr ("FxChain:230");
    const auto out = f.run (48000, 256);
    ASSERT_EQ (f.rack.getChainTypes(), (std::vector<int> { 23 }));
    // Rate 1 is 20 Hz, so the second half of the run holds ten full cycles at 48 kHz, enough to
    // catch both ends of the gain.
    const auto range = out.findMinMax (0, 24000, 24000);
    EXPECT_LT (range.getStart(), 0.01f) << "depth 1 lets the gain fall to nearly 0";
    EXPECT_GT (range.getEnd(), 0.99f);
}
} // namespace
} // namespace vantor::test

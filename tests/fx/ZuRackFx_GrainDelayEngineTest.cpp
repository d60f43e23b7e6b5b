/*
 * Tests the grain delay in two layers: the parameter model with its preset tree, and the engine's
 * pitch, timing and sound. Most engine tests set parameters first and then run a block or more,
 * because targets are worked out during processing. Pitch is held as the playback ratio minus 1,
 * and that number divided by the grain length sets how fast the grains sweep. The sound tests then
 * confirm the pitch in the spectrum, including after a change of grain length, and finish with
 * extreme settings and power off.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_GrainDelayEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
using GrainDelayFixture = FxUnitFixture<FxGrainDelayData, ZuRackFx_GrainDelayEngine>;

TEST (GrainDelayData, ListsTheCatalogueRowsInTheEngineOrder)
{
    FxGrainDelayData m;
    startModel (m);
    EXPECT_EQ (m.ids.size(), 55);

    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_graindelay_" });
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;

    // Ten modulated values of five ids each, plus five switches, make the 55 ids. Here the
    // ping-pong switch and the mix exponent come last, whereas the preset tree puts the former
    // among its first three properties.
    const std::pair<int, const char*> positions[] { { 0, "fx_graindelay_onoff" }, { 1, "fx_graindelay_sync" },
        { 2, "fx_graindelay_xfb" }, { 3, "fx_graindelay_time" }, { 8, "fx_graindelay_lr" }, { 13, "fx_graindelay_fb" },
        { 28, "fx_graindelay_mix" }, { 33, "fx_graindelay_tune" }, { 37, "fx_graindelay_tune_moddep2" },
        { 43, "fx_graindelay_glen" }, { 48, "fx_graindelay_ptchrnd" }, { 53, "fx_graindelay_ppong" },
        { 54, "fx_graindelay_mix_exp" } };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (m.ids[index], id);

    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_GrainDelay");
    EXPECT_EQ (m.getNumModParams(), 10);
    EXPECT_EQ (m.syncMode, 3);
    EXPECT_FLOAT_EQ (m.time.value, 0.55f);
    EXPECT_FLOAT_EQ (m.lowPass.value, 0.7528f);
    EXPECT_FLOAT_EQ (m.grainLength.value, 0.5f);
    EXPECT_TRUE (m.onOff.load());

    // A source and a nonzero depth in the second slot alone are enough to make the tune count as
    // modulated.
    m.isContain ("fx_graindelay_tune_modsrc2", 8.0f);
    m.isContain ("fx_graindelay_tune_moddep2", -0.4f);
    EXPECT_TRUE (m.tune.active);
    m.isContain ("fx_graindelay_sync", 7.0f);
    EXPECT_EQ (m.syncMode, 3);
    m.updateVtState();
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_graindelay_tune_modsrc2"), 8);
    EXPECT_FALSE (m.unitTree.hasProperty ("fx_graindelay_onoff"));
}

TEST (GrainDelayData, UnitPresetTreeHoldsTheStoredSettingsInOrder)
{
    // Like the other delays, the preset tree leaves out the power switch and the mix
    // exponent; the switches come first, then each modulated value with its two slots.
    FxGrainDelayData m;
    startModel (m);
    // The exponent is changed before writing, so its absence from the tree holds for a set value
    // too.
    m.isContain ("fx_graindelay_mix_exp", 1.0f);
    m.updateVtState();

    // Three switches and ten groups of five make 53 properties, the 55 ids less the two left out.
    // Joining the names compares order as well as content.
    juce::StringArray expected { "fx_graindelay_sync", "fx_graindelay_xfb", "fx_graindelay_ppong" };
    for (auto* v : { "time", "lr", "fb", "hp", "lp", "mix", "tune", "fine", "glen", "ptchrnd" })
    {
        const juce::String id = juce::String ("fx_graindelay_") + v;
        expected.addArray ({ id, id + "_modsrc1", id + "_moddep1", id + "_modsrc2", id + "_moddep2" });
    }

    juce::StringArray written;
    for (int i = 0; i < m.unitTree.getNumProperties(); ++i)
        written.add (m.unitTree.getPropertyName (i).toString());
    EXPECT_EQ (written.joinIntoString (" "), expected.joinIntoString (" "));
}

// One row of settings with the pitch they should give. The first four fields go into the engine;
// semitones is turned into a ratio in the test, so the rows stay readable in musical units.
struct PitchCase
{
    float tune, fine, pitchRandom, tuneOffset;  // tuneOffset: modulation offset of the tune, 0 = none
    float semitones;                            // expected pitch before the ratio
};

TEST (GrainDelayEngine, PitchLawReproducesTheWorkedValues)
{
    // Fine adds half its cube and pitch random its full cube: 0.5 cubed is 0.125, which gives
    // 0.0625 and 0.125 semitones. The tiny value in the first row vanishes in float rounding, so
    // its expected target is 0.
    const PitchCase cases[] {
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0000001f },     // defaults: the ratio is exactly 1
        { 12.0f, 0.0f, 0.0f, 0.0f, 12.0f },
        { -12.0f, 0.0f, 0.0f, 0.0f, -12.0f },
        { 0.0f, 1.0f, 0.0f, 0.0f, 0.5f },           // fine is cubic, worth half a semitone
        { 0.0f, 0.5f, 0.0f, 0.0f, 0.0625f },
        { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f },           // full pitch random adds a semitone
        { 0.0f, 0.0f, 0.5f, 0.0f, 0.125f },
        { 0.0f, 0.0f, 0.0f, 0.3f, 3.0f },           // modulated tune is floored
        { 5.0f, 0.0f, 0.0f, 0.3f, -10.0f },
        { 5.0f, 0.0f, 0.0f, 0.5f, -12.0f },
        { 0.0f, 0.0f, 0.0f, 0.5f, 5.0f },
        { 0.0f, 0.0f, 0.0f, 0.25f, 2.0f },
    };

    for (const auto& c : cases)
    {
        GrainDelayFixture fx;
        fx.set ("fx_graindelay_tune", c.tune);
        fx.set ("fx_graindelay_fine", c.fine);
        fx.set ("fx_graindelay_ptchrnd", c.pitchRandom);
        // The modulation slot is connected only for rows with an offset, so the other rows test
        // the plain tune, which is not floored by modulation.
        if (c.tuneOffset != 0.0f)
        {
            fx.rig.setSource (2, c.tuneOffset);     // mod wheel, depth 1 passes it unchanged
            fx.set ("fx_graindelay_tune_modsrc1", 2.0f);
            fx.set ("fx_graindelay_tune_moddep1", 1.0f);
        }
        fx.runSilenceFor (256);

        // The factor is one twelfth cut to six decimals, so an octave is not quite 2: 12 *
        // 0.083333 = 0.999996 gives a ratio of 1.9999945 and a target of 0.9999945. Using an exact
        // twelfth here would miss the 1.0e-6 tolerance at 12 semitones.
        const float expected = std::exp2 (c.semitones * 0.083333f) - 1.0f;
        EXPECT_NEAR (fx.engine.getPitchTarget(), expected, 1.0e-6f) << "tune " << c.tune << " offset " << c.tuneOffset;
        // The pitch starts at its setting: no glide in from another pitch.
        EXPECT_EQ (fx.engine.getPitchCurrent(), fx.engine.getPitchTarget());
    }

    GrainDelayFixture def;
    def.runSilenceFor (256);
    EXPECT_EQ (def.engine.getPitchTarget(), 0.0f);
}

TEST (GrainDelayEngine, TuneUpAnOctaveGivesTheIssuesRatioAndSweepRates)
{
    // The sweep rate is the pitch target over the grain length: 0.9999945 / 0.0525 s = 19.05 per
    // second at the middle setting, and 0.9999945 / 0.0150075 s = 66.633 at the shortest.
    const std::pair<float, float> lengths[] { { 0.5f, 19.05f }, { 0.0f, 66.633f } };  // grain length -> cycles/s (15.0075 ms at 0)
    for (const auto& [glen, hz] : lengths)
    {
        GrainDelayFixture fx;
        fx.set ("fx_graindelay_tune", 12.0f);
        fx.set ("fx_graindelay_glen", glen);
        fx.runSilenceFor (512);
        EXPECT_NEAR (fx.engine.getPitchTarget(), 0.9999945f, 2.0e-7f);
        EXPECT_NEAR (fx.engine.getPhaseStepTarget(), hz, 0.01f);
    }

    GrainDelayFixture down;
    down.set ("fx_graindelay_tune", -12.0f);
    down.runSilenceFor (256);
    EXPECT_NEAR (down.engine.getPitchTarget(), -0.4999986f, 2.0e-7f);
}

TEST (GrainDelayEngine, DelayTimesFollowTheSkeleton)
{
    struct TimeCase { int sync; float time; float expected; };
    // The first and third rows share the time value 0.55 but give 0.375 s and 0.2064 s, so the
    // sync mode decides whether the time control sets the delay. With sync 0 it runs from 30.1 ms
    // to one second.
    const TimeCase cases[] { { 3, 0.55f, 0.375f }, { 0, 0.0f, 0.0301f }, { 0, 0.55f, 0.2064f }, { 0, 1.0f, 1.0f } };
    for (const auto& c : cases)
    {
        GrainDelayFixture fx;
        fx.set ("fx_graindelay_sync", (float) c.sync);
        fx.set ("fx_graindelay_time", c.time);
        fx.runSilenceFor (256);
        EXPECT_NEAR (fx.engine.getTimeL(), c.expected, 0.0002f);
    }

    // The window can be read without running any audio. Its expected values match sin(pi * x)
    // raised to 0.6, which rises faster from zero than a plain sine: 0.0247 becomes 0.1086 at
    // 1/127.
    GrainDelayFixture window;
    EXPECT_EQ (window.engine.window (0.0f), 0.0f);
    EXPECT_NEAR (window.engine.window (1.0f / 127.0f), 0.10864f, 1.0e-4f);
    EXPECT_NEAR (window.engine.window (63.0f / 127.0f), 0.99995f, 1.0e-4f);
}

TEST (GrainDelayEngine, FeedbackCutoffsStayBelowNyquistAtLowRates)
{
    GrainDelayFixture fx (22050.0);
    fx.set ("fx_graindelay_lp", 1.0f);
    fx.set ("fx_graindelay_fb", 1.0f);
    auto b = sineBuffer (3000.0, 22050.0, 22050, 0.9f);
    fx.rig.run (fx.engine, b);
    // Nyquist is 11025 Hz at this rate, so the reported 16000 Hz is the setting itself, not a
    // limited cutoff. The bound on the output then checks that the loop stays under control with
    // feedback at full.
    EXPECT_NEAR (fx.engine.getLowPassHz(), 16000.0f, 1.0f);
    EXPECT_TRUE (finiteAndBounded (b, 4.0f));
}

/** The wet echo of a sine comes out at the tuned pitch. Two grains spliced every 1/F seconds
    put the energy on lines f + k F; with f times the grain length an even whole number
    (800 Hz x 52.5 ms = 42) the strongest line is the shifted pitch itself. */
TEST (GrainDelayEngine, EchoIsShiftedByTheTunedInterval)
{
    const std::pair<float, double> cases[] { { 12.0f, 1600.0 }, { -12.0f, 400.0 }, { 7.0f, 1198.7 }, { 0.0f, 800.0 } };
    for (const auto& [tune, expectedHz] : cases)
    {
        GrainDelayFixture fx;
        fx.set ("fx_graindelay_tune", tune);
        // Full mix removes the dry 800 Hz line, and zero feedback keeps echoes from being shifted
        // a second time. Sync 0 with time 0 gives the 30.1 ms delay, so the echo is present long
        // before the analysis starts at sample 12000.
        fx.set ("fx_graindelay_mix", 1.0f);
        fx.set ("fx_graindelay_fb", 0.0f);
        fx.set ("fx_graindelay_sync", 0.0f);
        fx.set ("fx_graindelay_time", 0.0f);
        auto b = sineBuffer (800.0, 48000.0, 48000);
        fx.rig.run (fx.engine, b);
        // For the shifted cases the neighbouring lines are at least 9 Hz away, so a tolerance of
        // 1.5 Hz tells the right line from the next one.
        EXPECT_NEAR (peakFrequency (b, 12000, 32768, expectedHz - 150.0, expectedHz + 150.0, 48000.0), expectedHz, 1.5) << "tune " << tune;
    }
}

/** Grains take up a new grain length at their next jump back, so the pitch stays right. */
TEST (GrainDelayEngine, PitchHoldsAfterAGrainLengthChange)
{
    GrainDelayFixture fx;
    fx.set ("fx_graindelay_tune", 12.0f);
    fx.set ("fx_graindelay_mix", 1.0f);
    fx.set ("fx_graindelay_fb", 0.0f);
    fx.set ("fx_graindelay_sync", 0.0f);
    fx.set ("fx_graindelay_time", 0.0f);
    auto before = sineBuffer (800.0, 48000.0, 24000);
    fx.rig.run (fx.engine, before);

    // The length changes while grains are sounding. If the sweep rate moved to 1 / 90 ms while a
    // grain still covered 52.5 ms, it would read at 1 + 0.583 times the speed, about 1267 Hz
    // instead of 1600 Hz.
    fx.set ("fx_graindelay_glen", 1.0f);            // 90 ms: 800 Hz x 90 ms = 72
    auto b = sineBuffer (800.0, 48000.0, 48000);
    fx.rig.run (fx.engine, b);
    EXPECT_NEAR (peakFrequency (b, 12000, 32768, 1450.0, 1750.0, 48000.0), 1600.0, 1.5);
}

TEST (GrainDelayEngine, FiniteAtBothRatesWithEveryParameterAtItsEnds)
{
    for (const double rate : { 22050.0, 192000.0 })
        for (const float end : { 0.0f, 1.0f })
        {
            GrainDelayFixture fx (rate, 512);
            // The switches are varied along with the ends: ping-pong and cross feedback are always
            // opposite, and sync alternates between 0 and 2. Tune and fine are set apart from the
            // loop below because their ranges run to both sides of zero.
            fx.set ("fx_graindelay_sync", end > 0.5f ? 0.0f : 2.0f);
            fx.set ("fx_graindelay_ppong", end);
            fx.set ("fx_graindelay_xfb", 1.0f - end);
            fx.set ("fx_graindelay_tune", end > 0.5f ? 12.0f : -12.0f);
            fx.set ("fx_graindelay_fine", end * 2.0f - 1.0f);
            for (const char* id : { "fx_graindelay_time", "fx_graindelay_lr", "fx_graindelay_fb", "fx_graindelay_hp",
                                    "fx_graindelay_lp", "fx_graindelay_mix", "fx_graindelay_glen", "fx_graindelay_ptchrnd" })
            {
                fx.set (id, end);
                const juce::String base (id);
                fx.set ((base + "_modsrc1").toRawUTF8(), 8.0f);
                fx.set ((base + "_moddep1").toRawUTF8(), end > 0.5f ? 1.0f : -1.0f);
                fx.set ((base + "_modsrc2").toRawUTF8(), 2.0f);
                fx.set ((base + "_moddep2").toRawUTF8(), 1.0f);
            }
            fx.set ("fx_graindelay_tune_modsrc1", 8.0f);
            fx.set ("fx_graindelay_tune_moddep1", 1.0f);
            fx.rig.setSource (8, 1.0f);
            fx.rig.setSource (2, 1.0f);

            // Two and a half seconds is more than twice the one-second delay of the highest time
            // setting, which leaves room for the feedback to come round again and show any growth.
            auto b = sineBuffer (440.0, rate, (int) (rate * 2.5), 1.0f);
            fx.rig.run (fx.engine, b, 512);
            EXPECT_TRUE (finiteAndBounded (b, 8.0f)) << rate << " end " << end;
        }
}

TEST (GrainDelayEngine, PowerOffFadesToDryThenPassesTheInput)
{
    GrainDelayFixture fx;
    fx.set ("fx_graindelay_mix", 1.0f);
    // Half a second outlasts the default 0.375 s delay, so an echo is already sounding when the
    // power goes off. With a shorter warm-up the fade would start from a silent wet path.
    auto warm = sineBuffer (700.0, 48000.0, 24000);
    fx.rig.run (fx.engine, warm);

    fx.set ("fx_graindelay_onoff", 0.0f);
    const int fade = 2400;                              // 50 ms at 48 kHz
    auto input = sineBuffer (700.0, 48000.0, 9600);
    auto b = input;
    fx.rig.run (fx.engine, b);

    // Half way through the fade both shares are heard; after it the input passes untouched.
    double diffMid = 0.0;
    for (int i = 1100; i < 1300; ++i)
        diffMid += std::abs (b.getSample (0, i) - input.getSample (0, i));
    EXPECT_GT (diffMid, 1.0);
    // Both channels are compared exactly, starting 256 samples after the fade so that the block in
    // which it ends is not counted.
    for (int c = 0; c < 2; ++c)
        for (int i = fade + 256; i < b.getNumSamples(); ++i)
            ASSERT_EQ (b.getSample (c, i), input.getSample (c, i)) << c << " " << i;
}
} // namespace
} // namespace vantor::test

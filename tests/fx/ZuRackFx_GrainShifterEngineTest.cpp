/*
 * Checks a grain pitch shifter's id table, its pitch law and its sound. A test sets parameters by
 * id on a fixture, may route a modulation source through the rig, runs blocks through the engine
 * and then reads getters or audio. The audio expectations rest on two taps sweeping a window at
 * (ratio - 1) / window sweeps a second, which fixes the splice lines, the delay at zero shift and
 * the sample ranges measured. Buffers are processed in place, so tests that compare with the input
 * keep a copy.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_GrainShifterEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
using ShifterFixture = FxUnitFixture<FxGshiftData, ZuRackFx_GrainShifterEngine>;

// The 26 ids are the power switch plus five knobs of five rows (value, two sources, two depths), 1
// + 5 x 5. Equal counts plus containment catch missing and surplus ids; the index checks cover the
// order.
TEST (GshiftData, ListsTheCatalogueRowsInTheEngineOrder)
{
    FxGshiftData m;
    startModel (m);
    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_grainshift_" });
    EXPECT_EQ (m.ids.size(), 26);
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;
    EXPECT_EQ (m.ids[1], "fx_grainshift_tune");
    EXPECT_EQ (m.ids[11], "fx_grainshift_prnd");
    EXPECT_EQ (m.ids[21], "fx_grainshift_dw");
    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_Gshift");
    EXPECT_FLOAT_EQ (m.grain.value, 0.5f);
    EXPECT_FLOAT_EQ (m.dryWet.value, 1.0f);

    m.isContain ("fx_grainshift_grain_modsrc1", 3.0f);
    m.isContain ("fx_grainshift_grain_moddep1", 0.5f);
    EXPECT_TRUE (m.grain.active);
    m.updateVtState();
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_grainshift_grain_modsrc1"), 3);
}

TEST (GrainShifterEngine, PitchLawReproducesTheWorkedValues)
{
    // The fine rows fit half the cube of the knob: 0.5 x 1 = 0.5 and 0.5 x (-0.5)^3 = -0.0625. A
    // modulated tune covers a share of the distance to the end it heads for: 6 + 0.5 x (12 - 6) =
    // 9, but 6 - 0.5 x (6 + 12) = -3. From 0, the offset 2.9 / 12 gives 2.9, floored to 2.
    struct Case { float tune, fine, pitchRandom, tuneOffset, semitones; };
    const Case cases[] {
        { 12.0f, 0.0f, 0.0f, 0.0f, 12.0f },         // r = 1.999994
        { -12.0f, 0.0f, 0.0f, 0.0f, -12.0f },
        { 0.0f, 1.0f, 0.0f, 0.0f, 0.5f },
        { 0.0f, -0.5f, 0.0f, 0.0f, -0.0625f },
        { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f },           // unmodulated random amount is a fixed offset
        { 0.0f, 0.0f, 0.0f, 2.9f / 12.0f, 2.0f },   // modulated coarse pitch is floored
        { 6.0f, 0.0f, 0.0f, 0.5f, 9.0f },           // half the way up to +12
        { 6.0f, 0.0f, 0.0f, -0.5f, -3.0f },         // half the way down to -12
    };

    for (const auto& c : cases)
    {
        ShifterFixture fx;
        fx.set ("fx_grainshift_tune", c.tune);
        fx.set ("fx_grainshift_fine", c.fine);
        fx.set ("fx_grainshift_prnd", c.pitchRandom);
        // A modulated tune is floored, so rows without an offset get no route and test the
        // unmodulated path.
        if (c.tuneOffset != 0.0f)
        {
            fx.rig.setSource (2, c.tuneOffset);
            fx.set ("fx_grainshift_tune_modsrc1", 2.0f);
            fx.set ("fx_grainshift_tune_moddep1", 1.0f);
        }
        fx.runSilenceFor (256);
        EXPECT_NEAR (fx.engine.getPitchTarget(), std::exp2 (c.semitones * 0.083333f) - 1.0f, 1.0e-6f) << c.tune << " " << c.tuneOffset;
        // The first block already runs at the set pitch: no octave-up start.
        EXPECT_EQ (fx.engine.getPitchCurrent(), fx.engine.getPitchTarget());
    }

    ShifterFixture octave;
    octave.set ("fx_grainshift_tune", 12.0f);
    octave.runSilenceFor (256);
    EXPECT_NEAR (octave.engine.getPitchTarget() + 1.0f, 1.999994f, 1.0e-6f);
    // Rate is target over window: 0.999994 / 0.0775 s = 12.9 sweeps a second. The line holds 0.25
    // s at 48 kHz, more than the longest window of 150 ms (7200 samples).
    EXPECT_NEAR (octave.engine.getRate(), 12.9f, 0.01f);
    EXPECT_EQ (octave.engine.getLineLength(), 12000);
}

/** The heard pitch is the set one, also at large grains where the window and the tap's
    sweep must have the same length. Two taps spliced every 1/K seconds put the energy on
    lines f + k K; with f times the window length an even whole number (800 Hz x 77.5 ms = 62,
    x 150 ms = 120) the strongest line is the shifted pitch itself. */
TEST (GrainShifterEngine, ShiftedSineComesOutAtTheSetPitch)
{
    struct Case { float tune, grain; double inputHz, expectedHz; };
    // At the shortest window, about 5 ms, 800 Hz would make 4.01 periods, so the last row uses 4 /
    // 0.0050145 = 797.7 Hz to get exactly four.
    const Case cases[] { { 12.0f, 0.5f, 800.0, 1600.0 }, { -12.0f, 0.5f, 800.0, 400.0 }, { 7.0f, 0.5f, 800.0, 1198.7 },
                         { 5.0f, 1.0f, 800.0, 1067.9 }, { 0.0f, 0.5f, 800.0, 800.0 },
                         { 12.0f, 0.0f, 4.0 / 0.0050145, 2.0 * 4.0 / 0.0050145 } };
    for (const auto& c : cases)
    {
        ShifterFixture fx;
        fx.set ("fx_grainshift_tune", c.tune);
        fx.set ("fx_grainshift_grain", c.grain);
        auto b = sineBuffer (c.inputHz, 48000.0, 48000);
        fx.rig.run (fx.engine, b);
        // The tolerance must separate the pitch from its neighbour lines, one sweep rate away.
        // That is 12.9 Hz for +12 at 77.5 ms, but just 0.335 / 0.15 = 2.2 Hz for +5 at 150 ms.
        EXPECT_NEAR (peakFrequency (b, 12000, 32768, c.expectedHz - 150.0, c.expectedHz + 150.0, 48000.0), c.expectedHz, 1.5)
            << "tune " << c.tune << " grain " << c.grain;
    }
}

/** Taps take up a new grain size at their next re-arm, so the pitch stays right. */
TEST (GrainShifterEngine, PitchHoldsAfterAGrainSizeChange)
{
    ShifterFixture fx;
    fx.set ("fx_grainshift_tune", 12.0f);
    auto before = sineBuffer (800.0, 48000.0, 24000);
    fx.rig.run (fx.engine, before);

    // The same engine keeps running, so the taps are in mid-sweep with the 77.5 ms window when the
    // size changes. Measuring 12000 samples (250 ms) later leaves both time to re-arm.
    fx.set ("fx_grainshift_grain", 1.0f);           // 150 ms: 800 Hz x 150 ms = 120
    auto b = sineBuffer (800.0, 48000.0, 48000);
    fx.rig.run (fx.engine, b);
    EXPECT_NEAR (peakFrequency (b, 12000, 32768, 1450.0, 1750.0, 48000.0), 1600.0, 1.5);
}

TEST (GrainShifterEngine, AtZeroShiftItIsAFixedTapOfHalfTheGrain)
{
    // At ratio 1 the sweep rate is 0 and the taps stand still, so the impulse comes out 0.03875 s
    // x 48000 = 1860 samples late.
    ShifterFixture fx;
    auto b = impulseBuffer (4096);
    fx.rig.run (fx.engine, b);

    // Phase at 0: tap 1 is silent, tap 2 reads half a grain (0.0775 s / 2) back at full window.
    int peak = 0;
    for (int i = 0; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (0, i)) > std::abs (b.getSample (0, peak)))
            peak = i;
    EXPECT_NEAR (peak, 1860, 1);
    EXPECT_NEAR (std::abs (b.getSample (0, 1859)) + std::abs (b.getSample (0, 1860)) + std::abs (b.getSample (0, 1861)), 0.8f, 0.01f);
}

TEST (GrainShifterEngine, PreparingAgainGivesAFreshUnit)
{
    ShifterFixture fresh, used;
    fresh.set ("fx_grainshift_tune", -5.0f);
    used.set ("fx_grainshift_tune", -5.0f);
    // Fills the line and moves the taps, so that state surviving the second attach would break the
    // exact comparison below.
    auto noise = sineBuffer (313.0, 48000.0, 9000, 0.9f);
    used.rig.run (used.engine, noise);
    used.rig.attach (used.engine);                  // as the rack does when the type rejoins the chain

    auto a = sineBuffer (440.0, 48000.0, 6000);
    auto b = a;
    fresh.rig.run (fresh.engine, a);
    used.rig.run (used.engine, b);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << " " << i;
}

TEST (GrainShifterEngine, DryWetBlendsWithTheInput)
{
    ShifterFixture fx;
    fx.set ("fx_grainshift_dw", 0.0f);
    auto input = sineBuffer (440.0, 48000.0, 4800);
    auto b = input;
    fx.rig.run (fx.engine, b);
    for (int i = 1000; i < b.getNumSamples(); ++i)
        ASSERT_NEAR (b.getSample (1, i), input.getSample (1, i), 1.0e-5f);
}

TEST (GrainShifterEngine, FiniteAtBothRatesWithEveryParameterAtItsEnds)
{
    for (const double rate : { 22050.0, 192000.0 })
        for (const float end : { 0.0f, 1.0f })
        {
            ShifterFixture fx (rate, 512);
            fx.set ("fx_grainshift_tune", end > 0.5f ? 12.0f : -12.0f);
            fx.set ("fx_grainshift_fine", end * 2.0f - 1.0f);
            for (const char* id : { "fx_grainshift_tune", "fx_grainshift_fine", "fx_grainshift_prnd", "fx_grainshift_grain", "fx_grainshift_dw" })
            {
                if (juce::String (id) != "fx_grainshift_tune" && juce::String (id) != "fx_grainshift_fine")
                    fx.set (id, end);
                const juce::String base (id);
                fx.set ((base + "_modsrc1").toRawUTF8(), 8.0f);
                // At end 1 both slots push upward with depth 1, past the knob's top; at end 0 they
                // pull against each other with -1 and +1.
                fx.set ((base + "_moddep1").toRawUTF8(), end > 0.5f ? 1.0f : -1.0f);
                fx.set ((base + "_modsrc2").toRawUTF8(), 7.0f);
                fx.set ((base + "_moddep2").toRawUTF8(), 1.0f);
            }
            fx.rig.setSource (8, 1.0f);
            fx.rig.setSource (7, 1.0f);
            auto b = sineBuffer (440.0, rate, (int) rate, 1.0f);
            fx.rig.run (fx.engine, b, 512);
            EXPECT_TRUE (finiteAndBounded (b, 2.0f)) << rate << " end " << end;
        }
}

TEST (GrainShifterEngine, PowerOffFadesToDryThenPassesTheInput)
{
    ShifterFixture fx;
    fx.set ("fx_grainshift_tune", 7.0f);
    auto warm = sineBuffer (700.0, 48000.0, 24000);
    fx.rig.run (fx.engine, warm);

    fx.set ("fx_grainshift_onoff", 0.0f);
    auto input = sineBuffer (700.0, 48000.0, 9600);
    auto b = input;
    fx.rig.run (fx.engine, b);

    double diffMid = 0.0;
    // Samples 1100 to 1299 lie near the middle of the 2400-sample (50 ms) fade, where the wet part
    // must still be heard. The exact check starts 256 samples after the fade's end.
    for (int i = 1100; i < 1300; ++i)
        diffMid += std::abs (b.getSample (0, i) - input.getSample (0, i));
    EXPECT_GT (diffMid, 1.0);
    for (int c = 0; c < 2; ++c)
        for (int i = 2400 + 256; i < b.getNumSamples(); ++i)
            ASSERT_EQ (b.getSample (c, i), input.getSample (c, i)) << c << " " << i;
}
} // namespace
} // namespace vantor::test

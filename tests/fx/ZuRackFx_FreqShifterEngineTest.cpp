/*
 * Checks the frequency shifter from its parameter list up to the spectrum of what it renders. A
 * fixture sends sines through the engine in place, and the tests look for the moved line, its
 * mirror image and the untouched input at frequencies worked out from the shift law. The remaining
 * tests cover state: preparing the engine again, extreme settings at two sample rates, and the
 * fade after power off.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_FreqShifterEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{

// Runs at 44.1 kHz unless a test passes another rate. The inherited constructors let a test choose
// the rate and block size, as the extreme-settings test does.
struct FshiftFixture : FxUnitFixture<FxFshiftData, ZuRackFx_FreqShifterEngine, 44100.0>
{
    using FxUnitFixture<FxFshiftData, ZuRackFx_FreqShifterEngine, 44100.0>::FxUnitFixture;

    /** A second of a sine through the unit. */
    juce::AudioBuffer<float> render (double hz, float a = 0.5f)
    {
        // The buffer is overwritten with the output. The engine keeps its state afterwards, so a
        // later run continues from where this one stopped.
        auto b = sineBuffer (hz, rig.spec.sampleRate, (int) rig.spec.sampleRate, a);
        rig.run (engine, b);
        return b;
    }
};

TEST (FshiftData, ListsTheCatalogueRowsInTheEngineOrder)
{
    FxFshiftData m;
    startModel (m);
    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_freqshift_" });
    EXPECT_EQ (m.ids.size(), 21);
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;
    // Each modulated parameter takes five places: its value, two sources and two depths. Four of
    // them after the power switch give 1 + 4 * 5 = 21 ids and starts at 1, 6, 11 and 16.
    EXPECT_EQ (m.ids[1], "fx_freqshift_freq");
    EXPECT_EQ (m.ids[6], "fx_freqshift_nsb");
    EXPECT_EQ (m.ids[11], "fx_freqshift_gain");
    EXPECT_EQ (m.ids[16], "fx_freqshift_dw");
    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_Fshift");
    EXPECT_FLOAT_EQ (m.dryWet.value, 1.0f);
    EXPECT_EQ (m.getNumModParams(), 4);
}

TEST (FreqShifterEngine, ShiftAndGainLawsGiveTheWorkedValues)
{
    // The size of the shift follows 1000.8 * (64^x - 1) / 63 and the sign is carried over. At 0.5
    // the power is 8, so the shift is 1000.8 * 7 / 63 = 111.2 Hz.
    const std::pair<float, float> shifts[] { { 0.0f, 0.0f }, { 0.5f, 111.2f }, { -0.5f, -111.2f }, { 0.999999f, 1000.8f } };
    for (const auto& [x, hz] : shifts)
        EXPECT_NEAR (ZuRackFx_FreqShifterEngine::shiftToHz (x), hz, 0.05f) << x;

    const std::pair<float, float> gains[] { { -1.0f, -12.0f }, { 0.0f, 0.0f }, { 1.0f, 12.0f } };
    for (const auto& [g, dB] : gains)
    {
        FshiftFixture fx;
        fx.set ("fx_freqshift_gain", g);
        // The gain target is read after a render because the engine takes up the parameter while
        // it processes.
        fx.render (1000.0);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (fx.engine.getGainTarget()), dB, 0.01f) << g;
    }
}

/** A 1 kHz sine comes out moved by the set number of hertz, at 0.7 of its level. */
TEST (FreqShifterEngine, SineIsMovedByTheShift)
{
    const std::pair<float, double> cases[] { { 0.5f, 1111.0 }, { -0.5f, 889.0 }, { 0.0f, 1000.0 } };
    for (const auto& [shift, expectedHz] : cases)
    {
        FshiftFixture fx;
        fx.set ("fx_freqshift_freq", shift);
        auto b = fx.render (1000.0);
        // Skipping half a second leaves the start-up out, and the window ends at sample 38434,
        // inside the one-second render.
        const int start = 22050, length = 16384;
        EXPECT_NEAR (peakFrequency (b, start, length, 500.0, 1600.0, 44100.0), expectedHz, 1.5) << shift;
        EXPECT_NEAR (amplitudeAt (b, start, length, expectedHz, 44100.0), 0.35, 0.02) << shift;
        // The unwanted sideband lies as far below 1000 Hz as the wanted one lies above it, or the
        // reverse: 1111 Hz mirrors to 889 Hz. With no shift both fall on 1000 Hz and the ratio
        // would be 1, so that case is left out.
        if (shift != 0.0f)
        {
            const double mirrorHz = 2000.0 - expectedHz;
            const double ratio = amplitudeAt (b, start, length, mirrorHz, 44100.0) / amplitudeAt (b, start, length, expectedHz, 44100.0);
            EXPECT_LT (juce::Decibels::gainToDecibels (ratio), -40.0) << shift;
        }
    }
}

TEST (FreqShifterEngine, FullMirrorLevelGivesBothSidebandsEqually)
{
    FshiftFixture fx;
    // This is the shift law solved for the control, about 0.478 for 100 Hz. Choosing a round shift
    // puts the two sidebands at 1100 and 900 Hz.
    fx.set ("fx_freqshift_freq", (float) (std::log (1.0 + 100.0 * 63.0 / 1000.8) / std::log (64.0)));   // 100 Hz
    fx.set ("fx_freqshift_nsb", 1.0f);
    auto b = fx.render (1000.0);
    const double up = amplitudeAt (b, 22050, 16384, 1100.0, 44100.0);
    const double down = amplitudeAt (b, 22050, 16384, 900.0, 44100.0);
    EXPECT_NEAR (up, 0.35, 0.02);
    EXPECT_NEAR (down / up, 1.0, 0.03);
}

TEST (FreqShifterEngine, PreparingAgainGivesAFreshUnit)
{
    FshiftFixture fresh, used;
    fresh.set ("fx_freqshift_freq", 0.3f);
    used.set ("fx_freqshift_freq", 0.3f);
    used.render (313.0);
    // Attaching again must clear what the 313 Hz render left in the engine. The comparison below
    // is exact, so any leftover state that reaches the output fails it.
    used.rig.attach (used.engine);                  // as the rack does when the type rejoins the chain

    auto a = sineBuffer (440.0, 44100.0, 6000);
    // The copy is taken before either run, since running replaces the samples.
    auto b = a;
    fresh.rig.run (fresh.engine, a);
    used.rig.run (used.engine, b);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << " " << i;
}

TEST (FreqShifterEngine, HalfDryWetBlendsHalfInput)
{
    FshiftFixture fx;
    fx.set ("fx_freqshift_freq", 0.5f);
    fx.set ("fx_freqshift_dw", 0.5f);
    auto b = fx.render (1000.0);
    // Equal halves: the input at 1000 Hz, the shifted signal at 1111 Hz.
    EXPECT_NEAR (amplitudeAt (b, 22050, 16384, 1000.0, 44100.0), 0.25, 0.02);
    // The wet half starts from 0.5 * 0.7 = 0.35, and half of that is 0.175; the dry half is 0.5 *
    // 0.5 = 0.25.
    EXPECT_NEAR (amplitudeAt (b, 22050, 16384, 1111.2, 44100.0), 0.175, 0.02);
}

TEST (FreqShifterEngine, FiniteAtBothRatesWithEveryParameterAtItsEnds)
{
    for (const double rate : { 22050.0, 192000.0 })
        for (const float end : { -1.0f, 1.0f })
        {
            FshiftFixture fx (rate, 512);
            for (const char* id : { "fx_freqshift_freq", "fx_freqshift_nsb", "fx_freqshift_gain", "fx_freqshift_dw" })
            {
                fx.set (id, end);
                const juce::String base (id);
                fx.set ((base + "_modsrc1").toRawUTF8(), 9.0f);
                fx.set ((base + "_moddep1").toRawUTF8(), end);
                fx.set ((base + "_modsrc2").toRawUTF8(), 1.0f);
                fx.set ((base + "_moddep2").toRawUTF8(), 1.0f);
            }
            // Source times depth is -1 in both slots when the end is -1, so they push together; at
            // the other end the products are 1 and -1.
            fx.rig.setSource (9, 1.0f);
            fx.rig.setSource (1, -1.0f);
            auto b = sineBuffer (3000.0, rate, (int) rate, 1.0f);
            fx.rig.run (fx.engine, b, 512);
            EXPECT_TRUE (finiteAndBounded (b, 12.0f)) << rate << " end " << end;
        }
}

TEST (FreqShifterEngine, PowerOffFadesToDryThenPassesTheInput)
{
    FshiftFixture fx (48000.0);
    fx.set ("fx_freqshift_freq", 0.5f);
    // Rendering first leaves the unit running with a shifted signal, so there is something to fade
    // out when the power goes off.
    fx.render (700.0);

    fx.set ("fx_freqshift_onoff", 0.0f);
    auto input = sineBuffer (700.0, 48000.0, 9600);
    auto b = input;
    fx.rig.run (fx.engine, b);

    double diffMid = 0.0;
    // These 200 samples surround the middle of a 2400-sample fade. A summed difference above 1
    // shows that the shifted signal is still present there and was not cut at once.
    for (int i = 1100; i < 1300; ++i)
        diffMid += std::abs (b.getSample (0, i) - input.getSample (0, i));
    EXPECT_GT (diffMid, 1.0);
    // From one 256-sample block after the fade the output must equal the input bit for bit, so
    // even a tiny wet remainder would fail.
    for (int c = 0; c < 2; ++c)
        for (int i = 2400 + 256; i < b.getNumSamples(); ++i)
            ASSERT_EQ (b.getSample (c, i), input.getSample (c, i)) << c << " " << i;
}
} // namespace
} // namespace vantor::test

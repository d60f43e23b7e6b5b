/*
 * Checks a delay with a bit crusher in its path: the id table, the laws from knob to seconds, bits
 * and hertz, where echoes land, and what happens at extreme settings and at power off. Most timing
 * tests send one impulse through a fully wet unit and look for the loudest sample after the start.
 * The default time is 0.375 s, 18000 samples at 48 kHz, and the later expectations and buffer
 * lengths build on that number.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_LofiDelayEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
// A struct and not an alias, because it adds a helper; inheriting the constructors keeps the
// (rate, block size) form usable.
struct LofiDelayFixture : FxUnitFixture<FxLofiDelayData, ZuRackFx_LofiDelayEngine>
{
    using FxUnitFixture<FxLofiDelayData, ZuRackFx_LofiDelayEngine>::FxUnitFixture;

    /** Index of the loudest sample of channel c. */
    static int peakIndex (const juce::AudioBuffer<float>& b, int c, int from = 0)
    {
        // The strict comparison keeps the first of equal peaks, and a silent range returns from
        // itself. Callers pass 100 to skip what the impulse leaves at the start.
        int best = from;
        for (int i = from; i < b.getNumSamples(); ++i)
            if (std::abs (b.getSample (c, i)) > std::abs (b.getSample (c, best)))
                best = i;
        return best;
    }
};
} // namespace

TEST (LofiDelayData, ListsTheCatalogueRowsInTheEngineOrder)
{
    FxLofiDelayData m;
    startModel (m);
    // Eight knobs of five rows (value, two sources, two depths) and six single switches make 8 x 5
    // + 6 = 46, hence the steps of five between knob positions.
    EXPECT_EQ (m.ids.size(), 46);
    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_lofidelay_" });
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;
    const std::pair<int, const char*> positions[] { { 0, "fx_lofidelay_onoff" }, { 1, "fx_lofidelay_sync" },
        { 2, "fx_lofidelay_xfb" }, { 3, "fx_lofidelay_time" }, { 8, "fx_lofidelay_lr" }, { 13, "fx_lofidelay_fb" },
        { 18, "fx_lofidelay_hp" }, { 23, "fx_lofidelay_lp" }, { 28, "fx_lofidelay_mix" }, { 33, "fx_lofidelay_ppong" },
        { 34, "fx_lofidelay_bit" }, { 39, "fx_lofidelay_lofilp" }, { 44, "fx_lofidelay_mode" }, { 45, "fx_lofidelay_mix_exp" } };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (m.ids[index], id);
    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_LofiDelay");
    EXPECT_EQ (m.syncMode, 3);
    EXPECT_FLOAT_EQ (m.bitDepth.value, 0.4f);
    EXPECT_FLOAT_EQ (m.lowPass.value, 0.7528f);

    m.isContain ("fx_lofidelay_mode", 2.0f);
    m.isContain ("fx_lofidelay_mix_exp", 1.0f);
    m.isContain ("fx_lofidelay_lofilp_modsrc2", 12.0f);
    m.isContain ("fx_lofidelay_lofilp_moddep2", -1.0f);
    EXPECT_TRUE (m.lofiLowPass.active);
    EXPECT_TRUE (m.mixExp);
    m.updateVtState();
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_lofidelay_mode"), 2);
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_lofidelay_lofilp_modsrc2"), 12);
    // The power switch and mix_exp stay out of the saved tree, even though mix_exp was changed
    // above; mode and the modulation rows go in.
    EXPECT_FALSE (m.unitTree.hasProperty ("fx_lofidelay_onoff"));
    EXPECT_FALSE (m.unitTree.hasProperty ("fx_lofidelay_mix_exp"));
}

TEST (LofiDelayEngine, LawsMatchTheWorkedValues)
{
    // The middle row shows that the law is curved: a straight line from 0.0301 to 1 s would give
    // 0.56 s at 0.55.
    const std::pair<float, float> times[] { { 0.0f, 0.0301f }, { 0.55f, 0.2064f }, { 1.0f, 1.0f } };
    for (const auto& [x, s] : times)
        EXPECT_NEAR (ZuRackFx_LofiDelayEngine::freeTime (x), s, 1e-4f) << x;

    const std::pair<float, int> bits[] { { 0.0f, 2 }, { 0.4f, 8 }, { 0.932f, 16 }, { 0.92f, 15 }, { 1.0f, 16 } };
    for (const auto& [x, b] : bits)
        EXPECT_EQ (ZuRackFx_LofiDelayEngine::bitsForValue (x), b) << x;

    LofiDelayFixture f;
    EXPECT_EQ (f.engine.getLineLength(), 76800);
    f.runBlocks (1);
    EXPECT_FLOAT_EQ (f.engine.getTimeL(), 0.375f);      // dotted 1/8 at 120 BPM
    // The default bit value 0.4 means 8 bits: 2^8 - 1 = 255 levels and noise of 1 / 2^8. At 2 bits
    // the same laws give 3 and 0.25 further down.
    EXPECT_FLOAT_EQ (f.engine.getLevelsTarget(), 255.0f);
    EXPECT_FLOAT_EQ (f.engine.getNoiseGain(), 1.0f / 256.0f);

    f.set ("fx_lofidelay_bit", 0.0f);
    f.set ("fx_lofidelay_lofilp", 0.0f);
    f.runBlocks (60);
    EXPECT_FLOAT_EQ (f.engine.getLevelsTarget(), 3.0f);
    EXPECT_FLOAT_EQ (f.engine.getNoiseGain(), 0.25f);
    EXPECT_NEAR (f.engine.getLofiCutoff(), 500.03f, 0.05f);
}

TEST (LofiDelayEngine, CrusherLowPassStaysBelowNyquistAndFollowsTheRate)
{
    // The default corner is about 18981 Hz at 48 kHz, far above the 11025 Hz Nyquist limit of this
    // rate, so the engine has to cap it when prepared.
    LofiDelayFixture low (22050.0);
    low.runBlocks (2);
    EXPECT_LT (low.engine.getLofiMaxHz(), 11025.0f);
    EXPECT_GT (low.engine.getLofiMaxHz(), 10500.0f);

    // Preparing again at a higher rate opens the range again.
    low.rig.spec.sampleRate = 48000.0;
    low.rig.attach (low.engine);
    EXPECT_FLOAT_EQ (low.engine.getLofiMaxHz(), 19000.0f);
    low.runBlocks (2);
    EXPECT_NEAR (low.engine.getLofiCutoff(), 18981.0f, 2.0f);
}

TEST (LofiDelayEngine, EchoArrivesAfterTheSetTime)
{
    struct Case { int sync; float time; double seconds; };
    // The first row sets time 0.55, which would mean 0.2064 s when free, so 0.375 s proves that
    // sync decides. The shortest echo is due at 0.0301 x 48000 = 1445 samples, the longest at
    // 48000, inside the 60000-sample buffer.
    const Case cases[] { { 3, 0.55f, 0.375 }, { 0, 1.0f, 1.0 }, { 0, 0.0f, 0.0301 }, { 1, 1.0f, 1.0 } };
    for (const auto& k : cases)
    {
        LofiDelayFixture f;
        f.set ("fx_lofidelay_sync", (float) k.sync);
        f.set ("fx_lofidelay_time", k.time);
        f.set ("fx_lofidelay_bit", 1.0f);
        f.set ("fx_lofidelay_mix", 1.0f);
        f.set ("fx_lofidelay_fb", 0.0f);
        auto b = impulseBuffer (60000);
        f.rig.run (f.engine, b);
        const int expected = (int) std::lround (k.seconds * 48000.0);
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR (LofiDelayFixture::peakIndex (b, c, 100), expected, 3) << k.sync << " " << k.time;
        // Without a level check, a peak index found in near-silence could pass by chance.
        EXPECT_GT (std::abs (b.getSample (0, LofiDelayFixture::peakIndex (b, 0, 100))), 0.2f);
    }
}

TEST (LofiDelayEngine, RatioAndPingPongMoveTheRightEcho)
{
    LofiDelayFixture f;
    f.set ("fx_lofidelay_lr", 1.0f);        // right = 1.3333 x left
    f.set ("fx_lofidelay_bit", 1.0f);
    f.set ("fx_lofidelay_mix", 1.0f);
    // The buffer ends before the left line's second pass at 36000, so feedback cannot compete with
    // the first echoes at 18000 and 18000 x 1.3333 = 24000.
    auto b = impulseBuffer (30000);
    f.rig.run (f.engine, b);
    EXPECT_NEAR (LofiDelayFixture::peakIndex (b, 0, 100), 18000, 3);
    EXPECT_NEAR (LofiDelayFixture::peakIndex (b, 1, 100), 24000, 6);

    LofiDelayFixture p;
    p.set ("fx_lofidelay_ppong", 1.0f);
    p.set ("fx_lofidelay_bit", 1.0f);
    p.set ("fx_lofidelay_mix", 1.0f);
    auto q = impulseBuffer (40000);
    p.rig.run (p.engine, q);
    // The input enters the left line only; the right line repeats the left echo.
    EXPECT_NEAR (LofiDelayFixture::peakIndex (q, 0, 100), 18000, 3);
    EXPECT_NEAR (LofiDelayFixture::peakIndex (q, 1, 100), 36000, 6);
}

TEST (LofiDelayEngine, FewBitsCoarsenTheEcho)
{
    LofiDelayFixture f;
    f.set ("fx_lofidelay_bit", 0.0f);       // 2 bits: steps of 2/3
    f.set ("fx_lofidelay_mode", 2.0f);
    f.set ("fx_lofidelay_mix", 1.0f);
    f.set ("fx_lofidelay_lofilp", 1.0f);
    auto b = sineBuffer (200.0, 48000.0, 48000, 0.8f);
    f.rig.run (f.engine, b);
    // The low-pass at about 19 kHz barely smooths the steps: values cluster near the grid.
    int nearGrid = 0, counted = 0;
    for (int i = 30000; i < 48000; ++i)
    {
        const float v = b.getSample (0, i);
        // Scaling by 1.5 turns the levels -2/3, 0 and 2/3 into whole numbers. Evenly spread values
        // would fall within 0.15 of one about 30 % of the time, so the 80 % demanded below needs
        // real steps.
        const float k = v * 1.5f;
        nearGrid += std::abs (k - std::round (k)) < 0.15f ? 1 : 0;
        ++counted;
    }
    EXPECT_GT (nearGrid, counted * 8 / 10);
}

TEST (LofiDelayEngine, FiniteAndBoundedAtBothEndsAndFullModulation)
{
    for (double rate : { 22050.0, 192000.0 })
        for (float end : { 0.0f, 1.0f })
            for (int mode : { 0, 1, 2 })
            {
                LofiDelayFixture f (rate, 512);
                f.set ("fx_lofidelay_mode", (float) mode);
                f.set ("fx_lofidelay_sync", end > 0.5f ? 3.0f : 0.0f);
                f.set ("fx_lofidelay_ppong", end);
                f.set ("fx_lofidelay_xfb", end);
                f.set ("fx_lofidelay_mix_exp", end);
                for (const char* id : { "fx_lofidelay_time", "fx_lofidelay_lr", "fx_lofidelay_fb", "fx_lofidelay_hp",
                                        "fx_lofidelay_lp", "fx_lofidelay_mix", "fx_lofidelay_bit", "fx_lofidelay_lofilp" })
                {
                    f.set (id, end);
                    // Source and depth change sign together, so at end 1 the product is (-1) x
                    // (-1) = 1 and both slots push upward at either end.
                    modulate (f, id, 1, 8.0f, end > 0.5f ? -1.0f : 1.0f);
                    modulate (f, id, 2, 2.0f, 1.0f);
                }
                f.rig.setSource (8, end > 0.5f ? -1.0f : 1.0f);
                f.rig.setSource (2, 1.0f);
                SCOPED_TRACE (::testing::Message() << rate << " " << end << " " << mode);
                expectFiniteUnderAbuse (f, rate, 8192, 3.0e5f, 6.0f);
            }
}

TEST (LofiDelayEngine, PowerOffFadesToDryThenPassesUntouchedAndForgetsTheEchoes)
{
    LofiDelayFixture f;
    f.set ("fx_lofidelay_fb", 0.9f);
    auto warm = sineBuffer (440.0, 48000.0, 24000, 0.5f);
    f.rig.run (f.engine, warm);
    f.set ("fx_lofidelay_onoff", 0.0f);

    expectFadeToDry (f);
    f.runBlocks (1);

    // Switched on again: no earlier echo comes back, apart from the crusher low-pass's few
    // samples of memory.
    f.set ("fx_lofidelay_onoff", 1.0f);
    // One second of silence spans two echo times of 18000 samples, enough for leftovers in the
    // lines to show at a feedback of 0.9.
    juce::AudioBuffer<float> quiet (2, 48000);
    quiet.clear();
    f.rig.run (f.engine, quiet);
    EXPECT_LT (quiet.getMagnitude (0, 64, 48000 - 64), 1e-4f);
}
} // namespace vantor::test

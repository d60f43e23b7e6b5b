/*
 * Tests the overdrive and distortion effect in three layers: the parameter list and preset tree of
 * its data model, the static curve and gain functions against worked numbers, and the complete
 * engine run on audio. Engine tests build their own OdFixture, set parameters by id, and run
 * blocks before they read filter state or output. That order matters, because filter cutoffs move
 * step by step per block and a reading taken too early would catch them on the way. Expected
 * levels come from first-order filter theory or from the input sine's amplitude.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_OdDistEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
using OdFixture = FxUnitFixture<FxOdDistData, ZuRackFx_OdDistEngine, 44100.0>;

} // namespace

TEST (OdDistData, ListsTheCatalogueRowsInTheEngineOrder)
{
    FxOdDistData m;
    startModel (m);
    // 27 is the switch at index 0, five groups of five ids starting at 1, 6, 11, 16 and 21, and
    // the mode at 26. A shifted group moves the ids checked below.
    EXPECT_EQ (m.ids.size(), 27);
    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_oddist_" });
    // Equal sizes plus containment make both lists the same set, provided the catalogue holds no
    // id twice. Order is not compared here, only at the sampled positions further down.
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;
    const std::pair<int, const char*> positions[] { { 0, "fx_oddist_onoff" }, { 1, "fx_oddist_drive" },
        { 6, "fx_oddist_prefilt" }, { 11, "fx_oddist_postfilt" }, { 16, "fx_oddist_out" }, { 21, "fx_oddist_mix" },
        { 26, "fx_oddist_mode" } };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (m.ids[index], id);
    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_OdDist");

    m.isContain ("fx_oddist_mode", 1.0f);
    m.isContain ("fx_oddist_mix_modsrc1", 3.0f);
    m.isContain ("fx_oddist_mix_moddep1", 1.0f);
    EXPECT_TRUE (m.mix.active);
    m.updateVtState();
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_oddist_mode"), 1);
    EXPECT_FALSE (m.unitTree.hasProperty ("fx_oddist_onoff"));
}

TEST (OdDistEngine, CurvesMatchTheWorkedValues)
{
    struct Case { float (*curve) (float); float x; float y; float tol; };
    // A tolerance of 0 demands the exact limit value. The overdrive curve is not centred: input 0
    // gives 0.029991 and input -0.03 gives 0, which is why later tests have to deal with a DC
    // offset. The distortion curve maps 0 to 0 but changes sign on the way out, from 0.26 at 0.05
    // to -0.26 at 0.18.
    const Case cases[] {
        { ZuRackFx_OdDistEngine::overdrive, 0.35f, 0.361892f, 1e-6f },
        { ZuRackFx_OdDistEngine::overdrive, 1.0f, 0.361892f, 1e-6f },
        { ZuRackFx_OdDistEngine::overdrive, -1.0f, -0.361892f, 1e-6f },
        { ZuRackFx_OdDistEngine::overdrive, 0.1f, 0.129275f, 1e-6f },
        { ZuRackFx_OdDistEngine::overdrive, 0.0f, 0.029991f, 1e-6f },
        { ZuRackFx_OdDistEngine::overdrive, -0.03f, 0.0f, 1e-7f },
        { ZuRackFx_OdDistEngine::distortion, 0.0f, 0.0f, 0.0f },
        { ZuRackFx_OdDistEngine::distortion, 0.001f, 0.0322f, 5e-4f },
        { ZuRackFx_OdDistEngine::distortion, 0.05f, 0.26f, 0.0f },
        { ZuRackFx_OdDistEngine::distortion, 0.18f, -0.26f, 0.0f },
        { ZuRackFx_OdDistEngine::distortion, 0.263f, 0.138f, 0.01f },
        { ZuRackFx_OdDistEngine::distortion, 1.0f, -0.26f, 0.0f },
        { ZuRackFx_OdDistEngine::distortion, -1.0f, 0.26f, 0.0f },
        { ZuRackFx_OdDistEngine::distortion, 1.0e6f, -0.26f, 0.0f },
    };
    for (const auto& k : cases)
        EXPECT_NEAR (k.curve (k.x), k.y, k.tol) << k.x;

    // Far out the curve is held at its limit; the rational terms stay below it all the way
    // to where the shortcut takes over.
    for (float x = 0.29f; x < 4.0f; x += 0.001f)
    {
        ASSERT_EQ (ZuRackFx_OdDistEngine::distortion (x), -0.26f) << x;
        ASSERT_EQ (ZuRackFx_OdDistEngine::distortion (-x), 0.26f) << x;
    }

    // The first argument is the mode. Overdrive gain runs from 1 to 6 over the drive range,
    // distortion gain from 0.13 to 8.
    EXPECT_NEAR (ZuRackFx_OdDistEngine::driveGainFor (0, 1.0e-6f), 1.0f, 1e-6f);
    EXPECT_NEAR (ZuRackFx_OdDistEngine::driveGainFor (0, 1.0f), 6.0f, 1e-6f);
    EXPECT_NEAR (ZuRackFx_OdDistEngine::driveGainFor (1, 1.0e-6f), 0.13f, 1e-6f);
    EXPECT_NEAR (ZuRackFx_OdDistEngine::driveGainFor (1, 1.0f), 8.0f, 1e-6f);
}

TEST (OdDistEngine, FilterPositionsGiveTheWorkedCutoffs)
{
    struct Case { double rate; float position; float hp; float lp; };
    // Below 0.5 the position moves only the low-pass, above it only the high-pass; at 0.5 both are
    // wide open at 20 Hz and 19 kHz. Low sample rates cap the low-pass at 0.4999 x rate, so 32000
    // Hz gives 15996.8.
    const Case cases[] {
        { 44100.0, 0.0f, 20.0f, 300.02f },
        { 44100.0, 1.0f, 1499.99f, 19000.0f },
        { 44100.0, 0.25f, 20.0f, 2387.5f },
        { 44100.0, 0.75f, 193.6f, 19000.0f },
        { 44100.0, 0.5f, 20.0f, 19000.0f },
        { 32000.0, 1.0f, 1499.99f, 15996.8f },
        { 22050.0, 0.5f, 20.0f, 11022.8f },
    };
    for (const auto& k : cases)
    {
        OdFixture f (k.rate);
        f.set ("fx_oddist_postfilt", k.position);
        // One block more than the sweep needs: at 44.1 kHz this is floor (44.1) + 1 = 45 blocks.
        // The pre-filter is left alone, so it must still be open or at the rate's cap.
        f.runBlocks ((int) std::floor (0.001 * k.rate) + 1, 16);
        EXPECT_NEAR (f.engine.getPostFilter().hpHz, k.hp, k.hp * 5e-4f) << k.rate << " " << k.position;
        EXPECT_NEAR (f.engine.getPostFilter().lpHz, k.lp, k.lp * 5e-4f) << k.rate << " " << k.position;
        EXPECT_NEAR (f.engine.getPreFilter().lpHz, juce::jmin (19000.0f, (float) (0.4999 * k.rate)), 1.0f);
    }

    // The sweep takes one step per block: 44 blocks at 44.1 kHz, whatever the block length.
    OdFixture g;
    g.set ("fx_oddist_prefilt", 0.0f);
    // Block 43 must still be short of the target and block 44 must reach it, which pins the step
    // count from both sides.
    g.runBlocks (43, 8);
    EXPECT_GT (g.engine.getPreFilter().lpHz, 310.0f);
    g.runBlocks (1, 8);
    EXPECT_NEAR (g.engine.getPreFilter().lpHz, 300.02f, 0.1f);
}

TEST (OdDistEngine, PostLowPassIsThreeDbDownAtItsCutoff)
{
    // Small signal, drive 0: the overdrive curve is close to linear, its offset is a DC
    // that the 20 Hz high-pass removes; what is left is the post low-pass at 2387.5 Hz.
    for (const auto& [hz, expectedDb] : { std::pair { 2387.5, -3.01 }, std::pair { 200.0, -0.03 } })
    {
        OdFixture f;
        f.set ("fx_oddist_drive", 0.0f);
        f.set ("fx_oddist_postfilt", 0.25f);
        f.runBlocks (50);
        auto b = sineBuffer (hz, 44100.0, 16384, 0.01f);
        f.rig.run (f.engine, b);
        // The reference is the input's RMS, 0.01 / sqrt (2), and the first 8192 samples are
        // skipped as settling time. For a one-pole at 2387.5 Hz, 200 Hz loses 10 log10 (1 + (200 /
        // 2387.5)^2) = 0.03 dB.
        const double db = juce::Decibels::gainToDecibels (rmsFrom (b, 8192) / (0.01 / std::sqrt (2.0)));
        EXPECT_NEAR (db, expectedDb, 0.25) << hz;
    }
}

TEST (OdDistEngine, SilenceStaysSilentInDistortionAndSettlesInOverdrive)
{
    // Distortion gives exactly 0 for 0, so even a tiny residue fails. Overdrive starts with its
    // offset, so only the last 1024 samples of the second are judged.
    OdFixture d;
    d.set ("fx_oddist_mode", 1.0f);
    d.set ("fx_oddist_drive", 1.0f);
    juce::AudioBuffer<float> b (2, 4096);
    b.clear();
    d.rig.run (d.engine, b);
    EXPECT_EQ (b.getMagnitude (0, 4096), 0.0f);

    OdFixture o;
    juce::AudioBuffer<float> s (2, 44100);
    s.clear();
    o.rig.run (o.engine, s);
    EXPECT_LT (s.getMagnitude (0, 44100 - 1024, 1024), 1e-4f);     // the curve's offset has decayed
}

TEST (OdDistEngine, MixRampsFromWhereTheOutputIsWithoutAJump)
{
    OdFixture f;
    f.set ("fx_oddist_out", -1.0f);
    auto b = sineBuffer (100.0, 44100.0, 256 * 40, 0.5f);
    juce::dsp::AudioBlock<float> all (b);
    const float mixes[] { 1.0f, 0.5f, 1.0f, 0.7f };
    for (int k = 0; k < 40; ++k)
    {
        if (k % 10 == 0)
            f.set ("fx_oddist_mix", mixes[k / 10]);
        auto sub = all.getSubBlock ((size_t) k * 256, 256);
        f.engine.process (juce::dsp::ProcessContextReplacing<float> (sub));
    }
    // A 100 Hz sine of amplitude 0.5 moves at most 0.5 x 2 pi x 100 / 44100 = 0.0071 per sample.
    // The limit of 0.03 leaves room for the ramps but not for a step in the mix. The first 1000
    // samples are left out as start-up.
    float maxJump = 0.0f;
    for (int i = 1000; i < b.getNumSamples(); ++i)
        maxJump = juce::jmax (maxJump, std::abs (b.getSample (0, i) - b.getSample (0, i - 1)));
    EXPECT_LT (maxJump, 0.03f);
}

TEST (OdDistEngine, FiniteAndBoundedAtBothEndsAndFullModulation)
{
    for (double rate : { 22050.0, 192000.0 })
        for (float end : { 0.0f, 1.0f })
            for (int mode = 0; mode < 2; ++mode)
            {
                OdFixture f (rate, 512);
                f.set ("fx_oddist_mode", (float) mode);
                for (const char* id : { "fx_oddist_drive", "fx_oddist_prefilt", "fx_oddist_postfilt", "fx_oddist_out", "fx_oddist_mix" })
                {
                    // Output is bipolar, so the ends 0 and 1 become -1 and 1. The modulation depth
                    // has the sign of the chosen end and pushes the value further past it, which
                    // tests the clamping.
                    f.set (id, id == juce::String ("fx_oddist_out") ? end * 2.0f - 1.0f : end);
                    modulate (f, id, 2, 9.0f, end > 0.5f ? 1.0f : -1.0f);
                }
                f.rig.setSource (9, 1.0f);
                SCOPED_TRACE (::testing::Message() << rate << " " << end << " " << mode);
                expectFiniteUnderAbuse (f, rate, 4096, 1.0e5f, 4.0f);
            }
}

TEST (OdDistEngine, PowerOffFadesToDryThenPassesUntouched)
{
    OdFixture f (48000.0, 256);
    f.set ("fx_oddist_drive", 0.7f);
    f.set ("fx_oddist_onoff", 0.0f);
    expectFadeToDry (f);
}

TEST (OdDistEngine, RunsTheCurveAtEightTimesTheRateAndKeepsItsOversamplerOnRePrepare)
{
    OdFixture f;
    const auto* first = f.engine.getOversampler();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getOversamplingFactor(), 8u);
    // Attaching the same engine again must reuse the oversampler, so the pointer is compared, not
    // just the factor.
    f.rig.attach (f.engine);
    EXPECT_EQ (f.engine.getOversampler(), first);
}
} // namespace vantor::test

/*
 * Tests the state variable filter unit, first its parameter table and then its engine running on
 * blocks. A fixture joins a model, an engine and a rig: a test stores a parameter in the model,
 * runs blocks so that the engine picks it up and its ramps settle, then reads engine state or
 * measures the RMS of a sine. For the response display the engine only raises a request, and a
 * separate updateDisplayCoefs call on the model takes it and computes the curve. Measuring before
 * the ramps settle would mix the old setting into the result.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_SvfEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
using SvfFixture = FxUnitFixture<FxSvfData, ZuRackFx_SvfEngine>;

/** Normalised cutoff that puts the filter at hz on the 20 Hz .. 22 kHz curve. */
float cutoffFor (double hz)     { return (float) (std::log (hz / 20.0) / std::log (22000.0 / 20.0)); }
} // namespace

TEST (SvfData, ListsTheCatalogueRowsInTheEngineOrder)
{
    FxSvfData m;
    startModel (m);
    // One on/off name, six mod params of five ids each and two single fields make 1 + 30 + 2 = 33.
    EXPECT_EQ (m.ids.size(), 33);

    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_svf_" });
    // Equal counts together with the containment check below rule out both missing and extra ids,
    // without tying the catalogue to the engine's order.
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;

    const std::pair<int, const char*> positions[] { { 0, "fx_svf_onoff" }, { 1, "fx_svf_cf" }, { 6, "fx_svf_reso" },
        { 11, "fx_svf_envdep" }, { 16, "fx_svf_envatk" }, { 21, "fx_svf_envrel" }, { 26, "fx_svf_dw" },
        { 30, "fx_svf_dw_moddep2" }, { 31, "fx_svf_sc" }, { 32, "fx_svf_ftype" } };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (m.ids[index], id);

    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_Svf");
    EXPECT_FLOAT_EQ (m.cutoff.value, 1.0f);
    EXPECT_FLOAT_EQ (m.envAttack.value, 0.2195f);
    EXPECT_FLOAT_EQ (m.envRelease.value, 0.6638f);
    EXPECT_TRUE (m.onOff.load());

    // The model holds the type at 2, the last of the three filters, so the engine reads a valid
    // type even from a bad stored value.
    m.isContain ("fx_svf_ftype", 7.0f);
    EXPECT_EQ (m.filterType, 2);
    m.isContain ("fx_svf_reso_modsrc2", 9.0f);
    m.isContain ("fx_svf_reso_moddep2", 0.5f);
    EXPECT_TRUE (m.reso.active);
    m.updateVtState();
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_svf_reso_modsrc2"), 9);
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_svf_ftype"), 2);
    // These ids are in the table and can be stored by name, but updateVtState leaves them out of
    // the saved tree.
    for (auto id : { "fx_svf_onoff", "fx_svf_dw", "fx_svf_dw_modsrc1", "fx_svf_sc" })
        EXPECT_FALSE (m.unitTree.hasProperty (id)) << id;
}

TEST (SvfEngine, FollowerTimesReproduceTheWorkedValues)
{
    // The two middle rows are the model's defaults: 0.2195 is an attack of 5 ms and 0.6638 a
    // release of 200 ms. Both laws are evaluated at each x, so the rows also pin the other column.
    const std::tuple<float, float, float> cases[] {     // x, attack s, release s
        { 0.0f, 0.0001f, 0.001f }, { 0.2195f, 0.005f, 0.0303f }, { 0.6638f, 0.03325f, 0.2f }, { 1.0f, 0.1f, 0.6f } };
    for (const auto& [x, atk, rel] : cases)
    {
        EXPECT_NEAR (ZuRackFx_SvfEngine::attackSeconds (x), atk, atk * 0.01f) << x;
        EXPECT_NEAR (ZuRackFx_SvfEngine::releaseSeconds (x), rel, rel * 0.01f) << x;
    }
}

TEST (SvfEngine, DefaultAttackRisesToSixtyThreePercentInFiveMilliseconds)
{
    SvfFixture f (48000.0);
    f.runBlocks (60);   // the attack and release ramps settle on their 1 ms = 48 blocks

    // A separate follower at the same rate serves as the reference. Equal coefficients show that
    // the engine's ramp has arrived at the default attack, so the step below can be measured on
    // the reference alone.
    EnvFollower follower;
    follower.prepare (f.rig.spec);
    follower.setAtk (ZuRackFx_SvfEngine::attackSeconds (0.2195f));
    EXPECT_FLOAT_EQ (f.engine.getFollower().getAtkCoef(), follower.getAtkCoef());

    // A unit step through the follower: the envelope crosses 63.3 % after 5 ms = 240 samples.
    juce::AudioBuffer<float> in (1, 512), out (1, 512);
    in.clear();
    for (int i = 0; i < 512; ++i)
        in.setSample (0, i, 1.0f);
    juce::dsp::AudioBlock<float> inBlock (in), outBlock (out);
    follower.processBlock (inBlock, outBlock, 1, 512);
    int crossing = 0;
    // The step starts at index 0, so the crossing index is the rise time in samples. One time
    // constant reaches 1 - 1/e, about 63.2 %, hence the slack of two samples.
    while (out.getSample (0, crossing) < 0.633f)
        ++crossing;
    EXPECT_NEAR (crossing, 240, 2);
}

TEST (SvfEngine, TypeChangeMorphsOverOneMillisecondOfBlocks)
{
    SvfFixture f (44100.0);
    // Low-pass is type 0 and morph 0. Starting from there makes the change to type 2 cross the
    // whole morph range.
    f.runBlocks (2);
    EXPECT_FLOAT_EQ (f.engine.getMorph(), 0.0f);

    f.set ("fx_svf_ftype", 2.0f);
    int blocks = 0;
    // The morph moves once per block, whatever the block length, so the loop counts blocks. The
    // bound of 1000 ends it if the morph never arrives.
    while (f.engine.getMorph() < 1.0f && blocks < 1000)
    {
        f.runBlocks (1, 64);
        ++blocks;
        if (blocks == 11)   // morph 0.25: equal power between low-pass and band-pass
        {
            EXPECT_NEAR (f.engine.getMorph(), 0.25f, 1.0e-5f);
            // The squares of the two weights sum to 1, which keeps the power level through the
            // morph.
            EXPECT_NEAR (f.engine.getWeights()[0], std::sqrt (0.5f), 2.0e-3f);
            EXPECT_NEAR (f.engine.getWeights()[1], std::sqrt (0.5f), 2.0e-3f);
        }
        if (blocks == 22)
        {
            // Half way is the band-pass position, so going from low-pass to high-pass passes
            // through it: 22 of 44 blocks.
            EXPECT_NEAR (f.engine.getMorph(), 0.5f, 1.0e-5f);
        }
    }
    EXPECT_EQ (blocks, 44);     // floor (0.001 * 44100)
}

TEST (SvfEngine, DisplayRequestGoesOutOncePerChange)
{
    SvfFixture f;
    f.set ("fx_svf_cf", 0.5f);
    f.runBlocks (1);
    ASSERT_TRUE (f.model.displayRequest.load());            // the first block always asks
    // Taking the request computes the curve on the calling thread and returns true; with none
    // waiting it returns false.
    EXPECT_TRUE (f.model.updateDisplayCoefs());
    {
        // The curve and its new flag belong together and are read under the lock.
        const juce::ScopedLock sl (f.model.curveLock);
        EXPECT_TRUE (f.model.curveNew);
        EXPECT_EQ (f.model.curveCoefs.size(), 6u);
    }

    // While a request waits, the engine adds none; the values it skipped go out afterwards.
    f.runBlocks (200);
    int requests = 0;
    // Each round takes one request and then gives the engine 200 blocks to raise another. The loop
    // ends at the first call that finds none, and 50 rounds is the upper limit.
    for (int i = 0; i < 50 && f.model.updateDisplayCoefs(); ++i, f.runBlocks (200))
        ++requests;
    EXPECT_GE (requests, 1);
    f.runBlocks (5);
    EXPECT_FALSE (f.model.displayRequest.load()) << "settled parameters ask for nothing";

    f.set ("fx_svf_ftype", 1.0f);
    f.runBlocks (1);
    EXPECT_TRUE (f.model.displayRequest.load());
    EXPECT_EQ (f.model.requestType.load(), 1);
    EXPECT_TRUE (f.model.updateDisplayCoefs());
    // These blocks let the morph proceed after the request was taken. The type change has already
    // sent its target type, so the steps in between raise no further request.
    f.runBlocks (60);
    EXPECT_FALSE (f.model.displayRequest.load());
    EXPECT_FALSE (f.model.updateDisplayCoefs());

    f.set ("fx_svf_ftype", 5.0f);   // clamped to high-pass by the model
    f.runBlocks (1);
    EXPECT_EQ (f.model.requestType.load(), 2);
}

TEST (SvfData, DisplayCoefficientsFollowTheType)
{
    FxSvfData m;
    // The six values are three b followed by three a coefficients. No table is needed here, since
    // the type, cutoff and resonance are passed in.
    const auto lp = m.makeDisplayCoefs (0, 0.5f, 0.0f);
    const auto hp = m.makeDisplayCoefs (2, 0.5f, 0.0f);
    ASSERT_EQ (lp.size(), 6u);
    ASSERT_EQ (hp.size(), 6u);
    // Low-pass: unity at DC (sum of b over sum of a); high-pass: zero at DC.
    EXPECT_NEAR ((lp[0] + lp[1] + lp[2]) / (lp[3] + lp[4] + lp[5]), 1.0f, 1.0e-3f);
    EXPECT_NEAR (hp[0] + hp[1] + hp[2], 0.0f, 1.0e-6f);
    // A type outside 0 to 2 yields an empty list, so a reader has to check the size before
    // indexing.
    EXPECT_TRUE (m.makeDisplayCoefs (3, 0.5f, 0.0f).empty());
}

TEST (SvfEngine, LowAndHighPassSeparateTwoTones)
{
    struct Case { int type; double passHz, stopHz; };
    for (const auto& c : { Case { 0, 100.0, 10000.0 }, Case { 2, 10000.0, 100.0 } })
    {
        SvfFixture f (48000.0);
        // The inverse of 20 * 1100^x gives ln 50 / ln 1100, about 0.559, for 1000 Hz. Both tones
        // lie a decade from it, where a two-pole slope reaches about 40 dB, so the 30 dB limit
        // leaves a margin.
        f.set ("fx_svf_cf", cutoffFor (1000.0));
        f.set ("fx_svf_ftype", (float) c.type);
        f.runBlocks (100);

        for (const auto& [hz, pass] : { std::pair { c.passHz, true }, std::pair { c.stopHz, false } })
        {
            auto b = sineBuffer (hz, 48000.0, 24000, 0.25f);
            f.rig.run (f.engine, b);
            // A sine of amplitude 0.25 has an RMS of 0.25 / sqrt (2), about 0.177. The first 12000
            // samples are skipped because the same engine still rings from the previous tone.
            const double gainDb = 20.0 * std::log10 (rmsFrom (b, 12000) / (0.25 / std::sqrt (2.0)));
            if (pass)
            {
                EXPECT_NEAR (gainDb, 0.0, 0.5) << c.type << " " << hz;
            }
            else
            {
                EXPECT_LT (gainDb, -30.0) << c.type << " " << hz;
            }
        }
    }
}

TEST (SvfEngine, ResonancePeaksAtTheCutoff)
{
    SvfFixture f (48000.0);
    f.set ("fx_svf_cf", cutoffFor (1000.0));
    f.set ("fx_svf_reso", 0.8f);
    f.set ("fx_svf_ftype", 1.0f);
    f.runBlocks (100);

    double best = 0.0, bestHz = 0.0;
    // The tones mirror each other around 1000 Hz (500 * 2000 = 800 * 1250 = 1000 * 1000), so a
    // shifted peak would favour one side.
    for (double hz : { 500.0, 800.0, 1000.0, 1250.0, 2000.0 })
    {
        auto b = sineBuffer (hz, 48000.0, 9600, 0.01f);
        f.rig.run (f.engine, b);
        if (const double r = rmsFrom (b, 4800); r > best)
            best = r, bestHz = hz;
    }
    EXPECT_EQ (bestHz, 1000.0);
}

TEST (SvfEngine, TopCutoffStaysBelowNyquistAtEveryRate)
{
    for (double rate : { 8000.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SvfFixture f (rate);
        const float top = f.engine.getTopCutoffHz();
        EXPECT_LT (top, 0.5f * (float) rate) << rate;
        EXPECT_LE (top, 22000.0f);
        EXPECT_NEAR (f.engine.getCutoffHz (1.0f), top, top * 1.0e-4f);
        EXPECT_NEAR (f.engine.getCutoffHz (0.0f), 20.0f, 0.01f);
        // The default cutoff is 1, so these blocks run the filter at its highest cutoff, the
        // setting closest to Nyquist.
        f.runBlocks (20);
        EXPECT_TRUE (std::isfinite (f.engine.getG()) && f.engine.getG() > 0.0f) << rate;
    }
    // The limit is the lower of 22000 Hz and 0.998 of Nyquist. At 44100 Hz that product is about
    // 22006, so the cap wins; at 32000 Hz it is 15968 and wins itself.
    EXPECT_FLOAT_EQ (SvfFixture (44100.0).engine.getTopCutoffHz(), 22000.0f);
    EXPECT_FLOAT_EQ (SvfFixture (32000.0).engine.getTopCutoffHz(), 16000.0f * 0.998f);
}

TEST (SvfEngine, EnvelopeDepthMovesTheCutoff)
{
    // A loud low tone with negative envelope depth pulls a high cutoff down: less treble.
    double rms[2] {};
    for (int k = 0; k < 2; ++k)
    {
        SvfFixture f (48000.0);
        f.set ("fx_svf_cf", cutoffFor (4000.0));
        f.set ("fx_svf_envdep", k == 0 ? 0.0f : -1.0f);
        f.runBlocks (20);
        // At 3000 Hz the tone passes under the 4000 Hz cutoff, and it is also what drives the
        // follower. Its level halves only if the negative depth pulls the cutoff below the tone.
        auto b = sineBuffer (3000.0, 48000.0, 9600, 0.9f);
        f.rig.run (f.engine, b);
        rms[k] = rmsFrom (b, 4800);
    }
    EXPECT_LT (rms[1], rms[0] * 0.5);
}

TEST (SvfEngine, ModeOfDryWetAndSideChainChangesNothing)
{
    juce::AudioBuffer<float> out[2];
    for (int k = 0; k < 2; ++k)
    {
        SvfFixture f;
        f.set ("fx_svf_cf", 0.4f);
        if (k == 1)
        {
            f.set ("fx_svf_dw", 0.0f);
            f.set ("fx_svf_sc", 1.0f);
        }
        out[k] = sineBuffer (440.0, 48000.0, 4096);
        f.rig.run (f.engine, out[k]);
    }
    // Separate fixtures start from the same state and get the same input, so the outputs must
    // match bit for bit and no tolerance is needed.
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (out[0].getSample (0, i), out[1].getSample (0, i)) << i;
}
} // namespace vantor::test

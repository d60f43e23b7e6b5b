/*
 * Checks the utility effect's gain, pan and width handling at three levels: the parameter model
 * alone, the engine's curve functions alone, and the engine processing audio. For the audio tests
 * a small harness ties a model, an engine and a rig together; parameters go in through the model,
 * and the rig runs buffers through the engine in place. Because parameters glide, level checks
 * read the last sample of a long constant input, while the glide and switch-off tests look at the
 * transition itself. The final test repeats the default-level check inside the whole rack.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "fx/ZuRackFx_UtilityEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"
#include "tests/fx/RackFixture.h"

namespace vantor::test
{
namespace
{
struct UtilityUnit
{
    explicit UtilityUnit (double rate = 48000.0, int maxBlock = 512) : rig (rate, maxBlock)
    {
        startModel (model);
        rig.attach (engine);
    }
    void set (const char* id, float v) { model.setParamVal (id, v); }

    /** Runs long enough for every glide to end, then returns the output for (l, r) in. */
    std::pair<float, float> steadyOut (float l, float r)
    {
        // 4800 samples in blocks of 64 make 75 blocks. Width moves one step per block and needs
        // 48, so much larger blocks would end the run before its glide does.
        juce::AudioBuffer<float> b (2, 48000 / 10);
        juce::FloatVectorOperations::fill (b.getWritePointer (0), l, b.getNumSamples());
        juce::FloatVectorOperations::fill (b.getWritePointer (1), r, b.getNumSamples());
        rig.run (engine, b, 64);
        return { b.getSample (0, b.getNumSamples() - 1), b.getSample (1, b.getNumSamples() - 1) };
    }

    // Declared before the engine, which is constructed from it and is destroyed first.
    FxUtilData model;
    ZuRackFx_UtilityEngine engine { model };
    FxUnitRig rig;
};

//==============================================================================
TEST (FxUtilData, StartValuesListAndTree)
{
    FxUtilData d;
    EXPECT_TRUE (d.onOff.load());
    EXPECT_EQ (d.gain.value, 0.5f);
    EXPECT_EQ (d.pan.value, 0.5f);
    EXPECT_EQ (d.width.value, 1.0f);

    d.createParamMap();
    const auto family = Vantor_ParamProfile::idsWithPrefixes ({ "fx_utility_" });
    EXPECT_EQ (d.ids.size(), 16);
    // Sets ignore order and repeats, so the count above and the positions below are checked
    // separately.
    EXPECT_EQ (std::set<juce::String> (d.ids.begin(), d.ids.end()), std::set<juce::String> (family.begin(), family.end()));
    // The switch sits at 0, then groups of five start at 1, 6 and 11, with both sources ahead of
    // both depths.
    const std::pair<int, const char*> positions[] { { 0, "fx_utility_onoff" }, { 1, "fx_utility_gain" },
        { 3, "fx_utility_gain_modsrc2" }, { 4, "fx_utility_gain_moddep1" }, { 6, "fx_utility_pan" },
        { 11, "fx_utility_wid" }, { 15, "fx_utility_wid_moddep2" } };
    for (auto [index, id] : positions)
        EXPECT_EQ (d.ids[index], id);

    d.setParamVal ("fx_utility_pan_modsrc1", 5.0f);
    EXPECT_FALSE (d.pan.active) << "a source without depth modulates nothing";
    d.setParamVal ("fx_utility_pan_moddep1", 0.5f);
    EXPECT_TRUE (d.pan.active);

    d.updateVtState();
    EXPECT_EQ (d.unitTree.getType().toString(), "AudioFX_Util");
    EXPECT_EQ (d.unitTree.getNumProperties(), 15);
    EXPECT_EQ ((int) d.unitTree["fx_utility_pan_modsrc1"], 5);
}

//==============================================================================
TEST (UtilityLaws, GainAndPanCurves)
{
    FxUtilData model;
    ZuRackFx_UtilityEngine e (model);
    struct Case { const char* what; float got, want, tol; };
    // Decibels convert as 10^(dB/20): -12 gives 0.2512 and +12 gives 3.981. At centre pan each
    // side gets 0.7071, whose squares add up to 1.
    const Case cases[] {
        { "gain 0 (1e-7): -12 dB", e.gainCurve (1.0e-7f), 0.2512f, 1e-4f },
        { "gain 0.5: 0 dB", e.gainCurve (0.5f), 1.0f, 1e-3f },
        { "gain 1 (0.9999999): +12 dB", e.gainCurve (0.9999999f), 3.981f, 1e-3f },
        { "pan 0.5 law", e.sqrtCurve (0.5f), 0.7071f, 1e-4f },
        { "pan at the clamp", e.sqrtCurve (1.0e-7f), 0.0f, 1e-4f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.got, c.want, c.tol) << c.what;
}

TEST (ZuRackFx_UtilityEngine, DefaultLevelIsPanLawTimesMakeUp)
{
    UtilityUnit u;
    // Equal channels have no side signal, so the default width of 1.0 leaves this level alone.
    const auto [l, r] = u.steadyOut (1.0f, 1.0f);
    EXPECT_NEAR (l, 0.7071f * 1.39f, 1e-3f);
    EXPECT_NEAR (r, 0.7071f * 1.39f, 1e-3f);
    EXPECT_NEAR (l, 0.983f, 1e-3f);
}

TEST (ZuRackFx_UtilityEngine, GainPanAndWidthLaws)
{
    // Taken from the engine, so these cases follow a changed factor; the default-level test pins
    // the number 1.39.
    const float make = ZuRackFx_UtilityEngine::outputFactor;
    struct Case { const char* what; float gain, pan, width, inL, inR, outL, outR; };
    // In the last case, input (1, 0) has mid 0.5 and side 0.5. Doubling the side gives 1.5 and
    // -0.5, and the expected 1 and -1/3 are that pair scaled by 2/3, back to the input's peak.
    const Case cases[] {
        { "gain 0", 0.0f, 0.5f, 0.5f, 1.0f, 1.0f, 0.2512f * 0.7071f * make, 0.2512f * 0.7071f * make },
        { "gain 1", 1.0f, 0.5f, 0.5f, 0.1f, 0.1f, 0.3981f * 0.7071f * make, 0.3981f * 0.7071f * make },
        { "pan hard left", 0.5f, 0.0f, 0.5f, 1.0f, 1.0f, make, 0.0f },
        { "pan hard right", 0.5f, 1.0f, 0.5f, 1.0f, 1.0f, 0.0f, make },
        { "width 0 folds to mono", 0.5f, 0.5f, 0.0f, 1.0f, 0.0f, 0.5f * 0.7071f * make, 0.5f * 0.7071f * make },
        { "width 0.5 keeps the image", 0.5f, 0.5f, 0.5f, 1.0f, -0.25f, 0.7071f * make, -0.25f * 0.7071f * make },
        { "width 1 doubles the side", 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 1.0f * 0.7071f * make, -(1.0f / 3.0f) * 0.7071f * make },
    };
    for (const auto& c : cases)
    {
        // A new unit per case keeps glides and settings from carrying over.
        UtilityUnit u;
        u.set ("fx_utility_gain", c.gain);
        u.set ("fx_utility_pan", c.pan);
        u.set ("fx_utility_wid", c.width);
        const auto [l, r] = u.steadyOut (c.inL, c.inR);
        EXPECT_NEAR (l, c.outL, 2e-3f) << c.what;
        EXPECT_NEAR (r, c.outR, 2e-3f) << c.what;
    }
}

TEST (ZuRackFx_UtilityEngine, WidthGlidesOverOneMillisecondOfBlocks)
{
    // 48 steps at 48 kHz, one per block whatever the block length.
    UtilityUnit u;
    u.set ("fx_utility_wid", 0.0f);
    juce::AudioBuffer<float> b (2, 16);
    int blocks = 0;
    for (; blocks < 100; ++blocks)
    {
        // The run overwrites the buffer, so the probe sample is set again before each block.
        // Opposite channels are pure side signal, which vanishes only once width reaches 0.
        b.setSample (0, 0, 1.0f);
        b.setSample (1, 0, -1.0f);
        u.rig.run (u.engine, b, 16);
        if (std::abs (b.getSample (0, 0)) < 1e-6f)
            break;
    }
    // The index counts from zero, hence the added one; if silence never came, this would read 101.
    EXPECT_EQ (blocks + 1, 48);
}

TEST (ZuRackFx_UtilityEngine, ModulationMovesTheGainByAtMostTheClamp)
{
    UtilityUnit u;
    u.set ("fx_utility_gain", 0.0f);
    u.set ("fx_utility_gain_modsrc1", 4.0f);    // velocity
    u.set ("fx_utility_gain_moddep1", 1.0f);
    // One source alone reaches only 0.8; the second takes the sum to 1.6, past the clamp.
    u.set ("fx_utility_gain_modsrc2", 4.0f);
    u.set ("fx_utility_gain_moddep2", 1.0f);
    u.rig.setSource (4, 0.8f);
    const auto [l, r] = u.steadyOut (0.1f, 0.1f);
    // 0 + min (0.8 + 0.8, 0.999999) is just under +12 dB.
    EXPECT_NEAR (l, 0.1f * 3.981f * 0.7071f * 1.39f, 2e-3f);
    EXPECT_NEAR (r, l, 1e-6f);
}

TEST (ZuRackFx_UtilityEngine, StaysFiniteAtTheExtremes)
{
    for (double fs : { 22050.0, 192000.0 })
        for (float v : { 0.0f, 1.0f })
        {
            UtilityUnit u (fs);
            for (const char* id : { "fx_utility_gain", "fx_utility_pan", "fx_utility_wid" })
            {
                const juce::String s (id);
                u.set (id, v);
                u.model.setParamVal (s + "_modsrc1", 8.0f);
                // Depth pushes further the way the base value already points, so the modulated sum
                // tries to leave the range at both ends.
                u.model.setParamVal (s + "_moddep1", v > 0.5f ? 1.0f : -1.0f);
            }
            u.rig.setSource (8, 1.0f);
            auto b = sineBuffer (50.0, fs, (int) fs / 4, 100000.0f);
            u.rig.run (u.engine, b, 333);
            // The bound multiplies the input peak by just over the +12 dB gain, the make-up factor
            // and 2 for the doubled side.
            EXPECT_TRUE (finiteAndBounded (b, 100000.0f * 4.0f * 1.39f * 2.0f)) << fs << " " << v;
        }
}

TEST (ZuRackFx_UtilityEngine, SwitchedOffFadesToDryThenPassesInput)
{
    UtilityUnit u;
    u.set ("fx_utility_gain", 1.0f);
    // Settles at full gain first, so the fade below starts from a level of about 3.981 * 0.7071 *
    // 1.39 = 3.91 times the input.
    u.steadyOut (0.1f, 0.1f);

    u.set ("fx_utility_onoff", 0.0f);
    auto b = sineBuffer (500.0, 48000.0, 9600);
    const auto input = b;
    u.rig.run (u.engine, b, 256);
    // Sample 10 must still be mostly wet, which rules out an abrupt switch.
    EXPECT_GT (std::abs (b.getSample (0, 10)), 2.0f * std::abs (input.getSample (0, 10)));
    // From the eleventh block of 256 on, the output must equal the input exactly, not just
    // closely.
    for (int i = 2560; i < b.getNumSamples(); ++i)
        ASSERT_EQ (b.getSample (0, i), input.getSample (0, i)) << i;
}

TEST (ZuRackFx_UtilityEngine, RunsAsTypeThirtyThreeInTheRack)
{
    RackFixture f;
    // Everything is switched off before this one unit is enabled, so the level measured is its
    // own.
    f.allUnitsOff();
    f.util.onOff = true;
    f.chain.setFxOrderStr ("FxChain:330");
    const auto out = f.run (48000, 256);
    ASSERT_EQ (f.rack.getChainTypes(), (std::vector<int> { 33 }));
    EXPECT_NEAR (out.getSample (0, 47999), 0.983f, 1e-3f);
    EXPECT_NEAR (out.getSample (1, 47999), 0.983f, 1e-3f);
}
} // namespace
} // namespace vantor::test

/*
 * Tests a sample-rate and bit reducer at three levels: the bit crusher alone, the parameter model,
 * and the engine that joins them with filters and a dry/wet mix. The crusher tests pass scale,
 * step and dither by hand and look into its error-feedback states, which modes 0 and 1 carry from
 * block to block. The engine tests go through a 44.1 kHz fixture, except one that calls the
 * parameter update and the rate reducer directly. Corners glide over many blocks, so tests that
 * measure sound run blocks first to let them arrive.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/BitCrusher.h"
#include "fx/ZuRackFx_LofiEngine.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
using LofiFixture = FxUnitFixture<FxLofiData, ZuRackFx_LofiEngine, 44100.0>;

/** A one- or two-channel block over a small buffer. */
struct CrushBlock
{
    explicit CrushBlock (std::initializer_list<float> left, int channels = 2) : buffer (channels, (int) left.size())
    {
        int i = 0;
        for (float v : left)
        {
            for (int c = 0; c < channels; ++c)
                buffer.setSample (c, i, v);
            ++i;
        }
    }
    // The block is a view that owns no samples: this object has to outlive it, and results are
    // read from buffer afterwards.
    juce::dsp::AudioBlock<float> block() { return juce::dsp::AudioBlock<float> (buffer); }
    juce::AudioBuffer<float> buffer;
};
} // namespace

// Bit crusher ------------------------------------------------------------------------------------
TEST (BitCrusher, QuantisesByModeAsWorkedOut)
{
    // 4 bits: L = 15, scale 7.5, step 2/15.
    struct Case { int mode; float in; float dither; float out; };
    // Worked for 0.3: 0.3 x 7.5 + 0.5 = 2.75, floored to 2, times 2/15 = 0.2667. The unknown modes
    // get a dither of 0.1 to show that not even noise is added.
    const Case cases[] {
        { 1, 0.3f, 0.0f, 2.0f * 2.0f / 15.0f },     // second order from cleared states: floor (2.75)
        { 2, 0.3f, 0.0f, 2.0f * 2.0f / 15.0f },     // plain rounding
        { 2, 0.004f, 0.0f, 0.0f },                  // below the dead zone
        { 1, 0.008f, 0.0f, 0.0f },                  // mode 1 dead zone is 0.009
        { 3, 0.3f, 0.1f, 0.3f },                    // unknown modes leave the block alone
        { -1, 0.3f, 0.1f, 0.3f },
    };
    for (const auto& k : cases)
    {
        // A new crusher for each row, since the second-order mode would otherwise start from the
        // error of the row before.
        BitCrusher<float> crusher;
        crusher.prepare (16);
        CrushBlock in ({ k.in });
        auto b = in.block();
        crusher.processBlk (b, 7.5f, 2.0f / 15.0f, k.dither, k.mode);
        EXPECT_NEAR (in.buffer.getSample (0, 0), k.out, 1e-6f) << "mode " << k.mode << " in " << k.in;
        EXPECT_NEAR (in.buffer.getSample (1, 0), k.out, 1e-6f) << "mode " << k.mode << " in " << k.in;
    }

    BitCrusher<float> second;
    second.prepare (16);
    CrushBlock one ({ 0.3f });
    auto b = one.block();
    second.processBlk (b, 7.5f, 2.0f / 15.0f, 0.0f, 1);
    // Both integrators hold the bare input 0.3 and not the remainder 0.3 - 0.2667 = 0.0333, so a
    // sample's own output has not been taken off when its turn ends.
    EXPECT_NEAR (second.integ1[0], 0.3f, 1e-7f);
    EXPECT_NEAR (second.integ2[0], 0.3f, 1e-7f);
}

TEST (BitCrusher, ModeTwoAndEmptyBlocksClearTheStates)
{
    BitCrusher<float> crusher;
    crusher.prepare (8);
    CrushBlock loud ({ 0.5f, 0.7f, -0.2f });
    auto b = loud.block();
    crusher.processBlk (b, 7.5f, 2.0f / 15.0f, 0.0f, 1);
    // Guards the test itself: if mode 1 had left no state behind, finding zeros below would prove
    // nothing.
    ASSERT_NE (crusher.lastOut[0], 0.0f);

    juce::AudioBuffer<float> none (2, 0);
    juce::dsp::AudioBlock<float> empty (none);
    // With zero samples no per-sample work can do the clearing, so mode 2 has to reset the states
    // apart from its sample loop.
    crusher.processBlk (empty, 7.5f, 2.0f / 15.0f, 0.1f, 2);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (crusher.integ1[c] + crusher.integ2[c] + crusher.lastOut[c], 0.0f);
}

TEST (BitCrusher, OneChannelLeavesTheRightStatesAndStereoDitherMatches)
{
    BitCrusher<float> crusher;
    crusher.prepare (64);
    // Planted by hand so that a mono block touching the second channel's states, by processing or
    // by clearing, would show.
    crusher.integ1[1] = 0.2f;
    crusher.lastOut[1] = 0.5f;
    CrushBlock mono ({ 0.3f, 0.4f }, 1);
    auto m = mono.block();
    crusher.processBlk (m, 7.5f, 2.0f / 15.0f, 1.0f / 16.0f, 0);
    EXPECT_FLOAT_EQ (crusher.integ1[1], 0.2f);
    EXPECT_FLOAT_EQ (crusher.lastOut[1], 0.5f);

    // The same dither sample feeds both channels, so equal inputs give equal outputs.
    for (int mode : { 0, 2 })
    {
        // Equal outputs need equal starting states; the crusher above, with its planted right
        // channel, could not be used for this.
        BitCrusher<float> fresh;
        fresh.prepare (64);
        juce::AudioBuffer<float> s = sineBuffer (440.0, 44100.0, 64, 0.8f);
        juce::dsp::AudioBlock<float> sb (s);
        fresh.processBlk (sb, 7.5f, 2.0f / 15.0f, 1.0f / 16.0f, mode);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (s.getSample (0, i), s.getSample (1, i)) << "mode " << mode;
    }
}

TEST (BitCrusher, SilenceDrainsTheErrorFeedback)
{
    for (int mode : { 0, 1 })
    {
        BitCrusher<float> crusher;
        crusher.prepare (64);
        juce::AudioBuffer<float> s = sineBuffer (300.0, 44100.0, 64, 0.9f);
        juce::dsp::AudioBlock<float> sb (s);
        crusher.processBlk (sb, 1.5f, 2.0f / 3.0f, 0.25f, mode);

        juce::AudioBuffer<float> quiet (2, 64);
        // Starts non-zero so that the final check depends on the loop. It keeps the peak of the
        // latest block over both channels, after up to 1500 x 64 = 96000 silent samples.
        float last = 1.0f;
        for (int k = 0; k < 1500; ++k)
        {
            // Processing overwrites the buffer, so it has to be silenced again before each pass.
            // Dither stays at 0.25, and the output must still reach exact zero.
            quiet.clear();
            juce::dsp::AudioBlock<float> qb (quiet);
            crusher.processBlk (qb, 1.5f, 2.0f / 3.0f, 0.25f, mode);
            last = quiet.getMagnitude (0, 64);
        }
        EXPECT_EQ (last, 0.0f) << "mode " << mode;
        EXPECT_EQ (crusher.integ1[0], 0.0f) << "mode " << mode;
        EXPECT_EQ (crusher.integ2[0], 0.0f) << "mode " << mode;
    }
}

TEST (BitCrusher, PerSampleFormFollowsTheScaleRows)
{
    BitCrusher<float> crusher;
    crusher.prepare (4);
    juce::AudioBuffer<float> rows (2, 4);
    // Row 0 holds the scale and row 1 the step, its reciprocal: 1 / 7.5 = 2/15. Alternating the
    // scale under a constant input shows that each sample uses its own column, and mode 2 keeps
    // error feedback out of the result.
    const float scales[] { 1.5f, 7.5f, 1.5f, 7.5f };
    for (int i = 0; i < 4; ++i)
    {
        rows.setSample (0, i, scales[i]);
        rows.setSample (1, i, 1.0f / scales[i]);
    }
    juce::dsp::AudioBlock<float> rb (rows);
    CrushBlock in ({ 0.3f, 0.3f, 0.3f, 0.3f });
    auto b = in.block();
    crusher.processBlk (b, rb.getSingleChannelBlock (0), rb.getSingleChannelBlock (1), 0.0f, 2);
    EXPECT_NEAR (in.buffer.getSample (0, 0), 0.0f, 1e-7f);             // floor (0.95) x 2/3
    EXPECT_NEAR (in.buffer.getSample (0, 1), 4.0f / 15.0f, 1e-6f);     // floor (2.75) x 2/15
    EXPECT_NEAR (in.buffer.getSample (0, 2), 0.0f, 1e-7f);
}

// Lo-fi model ------------------------------------------------------------------------------------
TEST (LofiData, ListsTheCatalogueRowsInTheEngineOrder)
{
    FxLofiData m;
    startModel (m);
    // Six knobs of five rows plus the power switch and the mode: 6 x 5 + 2 = 32.
    EXPECT_EQ (m.ids.size(), 32);
    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ "fx_lofi_" });
    EXPECT_EQ (catalogueIds.size(), m.ids.size());
    for (const auto& id : catalogueIds)
        EXPECT_TRUE (m.ids.contains (id)) << id;

    const std::pair<int, const char*> positions[] { { 0, "fx_lofi_onoff" }, { 1, "fx_lofi_sr" }, { 6, "fx_lofi_bit" },
        { 11, "fx_lofi_qua" }, { 16, "fx_lofi_hp" }, { 21, "fx_lofi_lp" }, { 26, "fx_lofi_dw" }, { 31, "fx_lofi_mode" } };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (m.ids[index], id);

    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_Lofi");
    EXPECT_FLOAT_EQ (m.rate.value, 1.0f);
    EXPECT_FLOAT_EQ (m.highPass.value, 0.0f);
    EXPECT_TRUE (m.onOff.load());

    // A fractional mode is cut to 2, where rounding would give 3.
    m.isContain ("fx_lofi_mode", 2.7f);
    EXPECT_EQ (m.mode, 2);
    m.isContain ("fx_lofi_qua_modsrc1", 8.0f);
    m.isContain ("fx_lofi_qua_moddep1", -0.5f);
    EXPECT_TRUE (m.quality.active);
    m.updateVtState();
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_lofi_mode"), 2);
    EXPECT_EQ ((int) m.unitTree.getProperty ("fx_lofi_qua_modsrc1"), 8);
    EXPECT_FALSE (m.unitTree.hasProperty ("fx_lofi_onoff"));
}

// Lo-fi engine -----------------------------------------------------------------------------------
TEST (LofiEngine, RateAndBitLawsMatchTheWorkedValues)
{
    // The law is curved: halfway gives 8141 Hz, not the 22077 Hz of a straight line. The value 7
    // lands on the same rate as 1, so input above the range is clamped.
    const std::pair<float, int> rates[] { { 0.5f, 8141 }, { 0.25f, 2682 }, { 0.0f, 100 }, { 1.0f, 44054 }, { 7.0f, 44054 } };
    for (const auto& [v, hz] : rates)
        EXPECT_EQ (ZuRackFx_LofiEngine::rateForValue (v), hz) << v;

    // The step from 15 to 16 bits lies between 0.93 and 0.932, short of the knob's end, and -3 is
    // clamped to the 2-bit minimum.
    const std::pair<float, int> bits[] { { 0.0f, 2 }, { 0.4f, 8 }, { 0.932f, 16 }, { 0.93f, 15 }, { 1.0f, 16 }, { -3.0f, 2 } };
    for (const auto& [v, b] : bits)
        EXPECT_EQ (ZuRackFx_LofiEngine::bitsForValue (v), b) << v;

    LofiFixture f;
    f.set ("fx_lofi_bit", 0.0f);
    f.runBlocks (1);
    EXPECT_FLOAT_EQ (f.engine.getLevelCountTarget(), 3.0f);     // scale 1.5, step 2/3
    EXPECT_FLOAT_EQ (f.engine.getDitherAmount(), 0.25f);
}

TEST (LofiEngine, PublishesTheLevelCountItEndsABlockOnOnlyWhenItChanges)
{
    LofiFixture f;
    f.runBlocks (1);
    EXPECT_EQ (f.model.levelsDisplay.load(), 65535);
    // The test acts as the reader of the display and lowers the flag itself; the engine may raise
    // it again just when the published count moves, here from 2^16 - 1 to 2^2 - 1.
    f.model.newData.store (false);
    f.runBlocks (2);
    EXPECT_FALSE (f.model.newData.load()) << "nothing changed, nothing to redraw";

    f.set ("fx_lofi_bit", 0.0f);
    f.runBlocks (1);
    EXPECT_EQ (f.model.levelsDisplay.load(), 3);
    EXPECT_TRUE (f.model.newData.load());
}

TEST (LofiEngine, RateHalfHoldsAboutEverySixthSampleAt44k)
{
    FxLofiData model;
    startModel (model);
    model.rate.value = 0.5f;
    ZuRackFx_LofiEngine engine (model);
    engine.prepare ({ 44100.0, 512, 2 });
    juce::AudioBuffer<float> unused (2, 1);
    juce::dsp::AudioBlock<float> mod (unused);
    bool needMix = false;
    // The ramp target and the displayed rate are set here, so this call has to come between
    // prepare and processResampl.
    engine.updateParams (mod, needMix, 1);
    EXPECT_EQ (engine.getRateRamp().target, 8141);
    EXPECT_EQ (model.rateDisplay.load(), 8141);
    EXPECT_TRUE (model.newData.load());

    // A steadily rising input makes every newly taken sample differ from the held one, so counting
    // changes counts the samples taken. Floats hold these whole numbers exactly, as 44164 is far
    // below 2^24.
    std::vector<float> left (44100 + 64), right (left.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = (float) (i + 1);
    float* chans[2] { left.data(), right.data() };
    engine.processResampl (chans, 2, (int) left.size());

    int taken = 0;
    // Skips the first 64 samples and then covers exactly 44100, one second, so the count equals
    // the rate in hertz. On average a value is held for 44100 / 8141 = 5.4 samples.
    for (size_t i = 64; i < left.size(); ++i)
        taken += left[i] != left[i - 1] ? 1 : 0;
    EXPECT_NEAR (taken, 8141, 2);
}

TEST (LofiEngine, CornerPositionsGlideToTheirCorners)
{
    LofiFixture f;
    f.runBlocks (2);
    EXPECT_NEAR (f.engine.getHighPassCorner(), 20.0f, 0.01f);
    EXPECT_NEAR (f.engine.getLowPassCorner(), 20727.0f, 1.0f);    // min (20999.9, 0.47 x 44100)

    f.set ("fx_lofi_hp", 0.5f);
    f.set ("fx_lofi_lp", 0.5f);
    f.runBlocks (20);
    EXPECT_GT (f.engine.getHighPassCorner(), 30.0f);
    EXPECT_LT (f.engine.getHighPassCorner(), 160.0f);                // still gliding after 20 blocks
    f.runBlocks (30);
    EXPECT_NEAR (f.engine.getHighPassCorner(), 173.2f, 0.1f);
    // Half the knob is the geometric mean of its ends, sqrt (100 x 20999.9) = 1449.1 Hz, so equal
    // turns give equal ratios.
    EXPECT_NEAR (f.engine.getLowPassCorner(), 1449.1f, 0.2f);
}

TEST (LofiEngine, TwoLowPassesAreSixDbDownAtTheirCorner)
{
    for (double hz : { 1449.1, 300.0 })
    {
        LofiFixture f;
        f.set ("fx_lofi_lp", 0.5f);
        // The corner must have finished gliding before the gain is measured, or the result would
        // mix several corners.
        f.runBlocks (60);
        auto b = sineBuffer (hz, 44100.0, 8192, 0.5f);
        f.rig.run (f.engine, b);
        const double gainDb = juce::Decibels::gainToDecibels (rmsFrom (b, 4096) / (0.5 / std::sqrt (2.0)));
        // Two Butterworth sections: -3 dB each at the corner, flat well below it.
        const double expected = hz > 1000.0 ? -6.02 : -0.01;
        EXPECT_NEAR (gainDb, expected, 0.4) << hz;
    }
}

TEST (LofiEngine, FewBitsGiveFewLevels)
{
    LofiFixture f;
    f.set ("fx_lofi_bit", 0.0f);     // 3 levels
    f.set ("fx_lofi_mode", 2.0f);
    f.set ("fx_lofi_lp", 1.0f);
    f.runBlocks (4);
    auto b = sineBuffer (50.0, 44100.0, 8192, 0.9f);
    auto in = b;
    f.rig.run (f.engine, b);
    // The crushed wave has three levels (-2/3, 0, 2/3) and so far less fine detail than the
    // sine: the error against it is large, yet the fundamental survives.
    double err = 0.0;
    for (int i = 4096; i < 8192; ++i)
        err += std::pow (b.getSample (0, i) - in.getSample (0, i), 2.0);
    err = std::sqrt (err / 4096.0);
    // Rounding to steps of 2/3 alone gives an RMS error near 0.667 / sqrt (12) = 0.19. A silent
    // output would miss by the sine's own RMS, 0.9 / sqrt (2) = 0.64, and fail the upper bound.
    EXPECT_GT (err, 0.08);
    EXPECT_LT (err, 0.5);
}

TEST (LofiEngine, DryWetRampsFromWhereTheOutputIs)
{
    // A 100 Hz low-pass turns a 50 Hz sine by about 86 degrees, so wet and dry differ
    // clearly; a dry share dropped in one step would show as a jump.
    LofiFixture f;
    f.set ("fx_lofi_lp", 0.0f);
    f.runBlocks (60);
    auto b = sineBuffer (50.0, 44100.0, 256 * 40, 0.5f);
    juce::dsp::AudioBlock<float> all (b);
    const float mixes[] { 1.0f, 0.5f, 1.0f, 0.7f };
    for (int k = 0; k < 40; ++k)
    {
        if (k % 10 == 0)
            f.set ("fx_lofi_dw", mixes[k / 10]);
        // The engine is called block by block so that the mix can change between blocks; the views
        // share one buffer, which makes the joins visible to the jump search.
        auto sub = all.getSubBlock ((size_t) k * 256, 256);
        f.engine.process (juce::dsp::ProcessContextReplacing<float> (sub));
    }
    float maxJump = 0.0f;
    for (int i = 1; i < b.getNumSamples(); ++i)
        maxJump = juce::jmax (maxJump, std::abs (b.getSample (0, i) - b.getSample (0, i - 1)));
    // The sine itself moves by at most 0.5 x 2 pi x 50 / 44100 = 0.0036 a sample, so 0.02 leaves
    // room for a ramp but not for a large step.
    EXPECT_LT (maxJump, 0.02f);
}

TEST (LofiEngine, FiniteAndBoundedAtBothEndsAndFullModulation)
{
    for (double rate : { 22050.0, 192000.0 })
        for (float end : { 0.0f, 1.0f })
        {
            LofiFixture f (rate, 512);
            for (const char* id : { "fx_lofi_sr", "fx_lofi_bit", "fx_lofi_qua", "fx_lofi_hp", "fx_lofi_lp", "fx_lofi_dw" })
            {
                f.set (id, end);
                // The depth points away from the end the knob is set to, so a source at 1 drives
                // it across its range.
                modulate (f, id, 1, 8.0f, end > 0.5f ? -1.0f : 1.0f);
            }
            for (int mode : { 0, 1, 2 })
            {
                // The modes run in turn on one engine, so each later one starts with the state
                // left by the one before.
                f.set ("fx_lofi_mode", (float) mode);
                f.rig.setSource (8, 1.0f);
                SCOPED_TRACE (::testing::Message() << rate << " " << end << " " << mode);
                expectFiniteUnderAbuse (f, rate, 4096, 3.0e5f, 4.0f);
            }
        }
}

TEST (LofiEngine, PowerOffFadesToDryThenPassesUntouched)
{
    // The fade of 50 ms is 2400 samples at 48 kHz; at this fixture's usual 44.1 kHz it would be
    // 2205.
    LofiFixture f (48000.0, 256);
    f.set ("fx_lofi_sr", 0.2f);
    f.set ("fx_lofi_bit", 0.1f);
    f.runBlocks (2);
    f.set ("fx_lofi_onoff", 0.0f);

    // Still processed at the start, the dry input alone after 50 ms (2400 samples).
    expectFadeToDry (f, 1e-4f);

    auto later = sineBuffer (440.0, 48000.0, 1024, 0.5f);
    const auto laterIn = later;
    f.rig.run (f.engine, later);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (later.getSample (1, i), laterIn.getSample (1, i));
}

TEST (LofiEngine, DefaultsSkipTheCrusherAndStayNearlyTransparent)
{
    LofiFixture f;
    f.runBlocks (2);
    auto b = sineBuffer (440.0, 44100.0, 8192, 0.5f);
    f.rig.run (f.engine, b);
    // RMS ignores the phase shift of the filters, which a comparison sample by sample would
    // report. The tolerance of 0.005 on 0.354 is about 0.12 dB.
    EXPECT_NEAR (rmsFrom (b, 4096), 0.5 / std::sqrt (2.0), 0.005);
}
} // namespace vantor::test

/*
 * Checks the envelope generator at two levels: the stage machine of one envelope, driven directly,
 * and the engine that runs a voice's envelopes, driven through a fixture. The stages are numbers:
 * 0 idle, 1 attack, 2 decay, 3 sustain, 4 release. Level and stage persist between blocks, so a
 * test usually sets parameters, starts a note, renders, stops it and renders again, and then looks
 * at samples or stage numbers. Parameters are read from shared envelope data while rendering, so a
 * test can change them between blocks. The direct tests compare floats exactly, because their
 * shortcuts must not alter a single bit.
 */
#include "model/EnvData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_Synth_EnvEngine.h"
#include "synth/ZuADSR_base.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <vector>

namespace
{
/** One envelope engine over its own four-channel envelope block and an empty modulation
    block, with every envelope set to the same stage parameters. */
struct EnvFixture
{
    // The engine gets voice index 3, which the display test at the end relies on. The blocks only
    // point into the vectors, so these must keep their size once the pointers are taken.
    explicit EnvFixture (double rate = 48000.0, int maxBlock = 512)
        : engine (envData, globalData, 3), envMemory (4 * (size_t) maxBlock), modMemory (16 * (size_t) maxBlock),
          rowMemory (7, 0.0f), blockSize (maxBlock)
    {
        // Channels lie end to end, maxBlock samples apart: with 512, channel 1 starts at sample
        // 512 of the vector.
        for (size_t c = 0; c < 4; ++c)
            envPtrs[c] = envMemory.data() + c * (size_t) maxBlock;
        for (size_t c = 0; c < 16; ++c)
            modPtrs[c] = modMemory.data() + c * (size_t) maxBlock;
        rowPtr[0] = rowMemory.data();

        envBlock = { envPtrs, 4, (size_t) maxBlock };
        modBlock = { modPtrs, 16, (size_t) maxBlock };
        row = { rowPtr, 1, 7 };

        setAll (0.0f, 0.5f, 1.0f, 0.2f);
        engine.prepare ({ rate, (juce::uint32) maxBlock, 2 });
    }

    void setAll (float atk, float dec, float sus, float rel)
    {
        for (auto& r : envData.envelopes)
        {
            r.atk = atk;
            r.dec = dec;
            r.sus = sus;
            r.rel = rel;
        }
    }

    /** Renders n samples and returns ENV1's output. */
    std::vector<float> render (int n)
    {
        // The sub-block shares envBlock's memory, so the result can be read back through
        // envPtrs[0]. Each call overwrites the one before from sample 0, and n must not exceed
        // maxBlock.
        auto sub = envBlock.getSubBlock (0, (size_t) n);
        engine.process (sub, modBlock, row, 0, n);
        return { envPtrs[0], envPtrs[0] + n };
    }

    // Members are built in the order of declaration, so both data objects must stay above the
    // engine that is constructed from them.
    EnvData envData;
    SynthGlobalData globalData;
    Vantor_Synth_EnvEngine engine;
    std::vector<float> envMemory, modMemory, rowMemory;
    float* envPtrs[4] {};
    float* modPtrs[16] {};
    float* rowPtr[1] {};
    juce::dsp::AudioBlock<float> envBlock, modBlock, row;
    int blockSize;
};
} // namespace

// The block loop runs each moving stage as its own loop; it must give what one getNextSample
// per sample gives, bit for bit, through attack, decay, sustain, release and idle, with the
// hand-overs falling inside blocks of odd lengths and an unknown stage holding its level.
TEST (ZuADSR_base, BlockStagesMatchOneStepPerSample)
{
    EnvData envData;
    auto& r = envData.envelopes[0];
    r.atk = 0.05f;
    r.dec = 0.08f;
    r.sus = 0.4f;
    r.rel = 0.06f;

    ZuADSR_base blockwise (0), stepwise (0);
    const juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };
    blockwise.prepare (spec);
    stepwise.prepare (spec);
    for (auto* env : { &blockwise, &stepwise })
    {
        // The two machines need identical curve ratios; a difference here would look like a fault
        // in the block loop.
        env->setTargetRatioA (ZuADSR_base::shapeToTargetRatio (0.7f));
        env->setTargetRatioDR (ZuADSR_base::shapeToTargetRatio (0.4f));
    }
    std::vector<float> outMemory (512), modMemory (16 * 512), rowMemory (7);
    float* outPtr[1] { outMemory.data() };
    float* modPtrs[16] {};
    for (size_t c = 0; c < 16; ++c)
        modPtrs[c] = modMemory.data() + c * 512;
    float* rowPtr[1] { rowMemory.data() };
    juce::dsp::AudioBlock<float> out (outPtr, 1, 512), mods (modPtrs, 16, 512), row (rowPtr, 1, 7);

    // The caller owns level and stage, and both calls update them in place, so each machine needs
    // its own pair.
    float levelA = 0.0f, levelB = 0.0f;
    int stageA = 1, stageB = 1;
    std::array<bool, 5> seen {};
    for (int block = 0; block < 400; ++block)
    {
        if (block == 150)
            stageA = stageB = 4;                                // note off
        if (block == 390)
            stageA = stageB = 7, levelA = levelB = 0.25f;     // a stage number the machine does not know

        // Lengths run from 1 to 300 and stay within the 512-sample buffer: block 0 gives 1, block
        // 1 gives 38, block 9 gives 34. As 37 and 300 share no factor, 300 blocks in a row use
        // every length once.
        const int n = 1 + (block * 37) % 300;
        blockwise.processBlock (out, mods, row, envData, levelA, stageA, 0, n, 48000.0f);
        // This must come before the sample loop, which steps with the coefficients worked out
        // here. With a length of 0 it leaves the blockwise output in the shared buffer for the
        // comparison.
        stepwise.processBlock (out, mods, row, envData, levelB, stageB, 0, 0, 48000.0f);   // coefficients only
        for (int i = 0; i < n; ++i)
        {
            const float expected = stepwise.getNextSample (levelB, stageB);
            ASSERT_EQ (out.getSample (0, i), expected) << "block " << block << " sample " << i;
        }
        // Equal samples alone would not show that the state handed to the next block is equal too.
        ASSERT_EQ (levelA, levelB) << "block " << block;
        ASSERT_EQ (stageA, stageB) << "block " << block;
        // Stages are noted at block ends only, and the range check keeps the unknown stage 7 from
        // indexing past the array.
        if (stageA >= 0 && stageA < 5)
            seen[(size_t) stageA] = true;
    }
    EXPECT_EQ (stageA, 7);
    EXPECT_TRUE (seen[0] && seen[2] && seen[3] && seen[4]);
}

// Times and coefficients that hold still are not worked out again from block to block; after
// any run of time, shape and rate changes (and back) each must be what a fresh computation gives.
TEST (ZuADSR_base, KeptCoefficientsMatchFreshOnes)
{
    EnvData envData;
    auto& r = envData.envelopes[0];
    ZuADSR_base env (0);
    env.prepare ({ 48000.0, 512, 2 });
    std::vector<float> outMemory (64), modMemory (16 * 64), rowMemory (7);
    float* outPtr[1] { outMemory.data() };
    float* modPtrs[16] {};
    for (size_t c = 0; c < 16; ++c)
        modPtrs[c] = modMemory.data() + c * 64;
    float* rowPtr[1] { rowMemory.data() };
    juce::dsp::AudioBlock<float> out (outPtr, 1, 64), mods (modPtrs, 16, 64), row (rowPtr, 1, 7);

    // Release comes before sustain here, unlike the argument order of setAll.
    struct Step { float atk, dec, rel, sus, shapeA, shapeDR, rate; };
    // The order of the rows matters, as one machine runs them all and what it has kept depends on
    // the row before. The fifth row returns to the first times under other shapes, so a
    // coefficient remembered by its time alone would be wrong.
    const Step steps[] {
        { 0.1f, 0.2f, 0.3f, 0.5f, 0.5f, 0.5f, 48000.0f },
        { 0.1f, 0.2f, 0.3f, 0.5f, 0.5f, 0.5f, 48000.0f },      // nothing moved
        { 0.7f, 0.2f, 0.9f, 0.5f, 0.5f, 0.5f, 48000.0f },      // two times
        { 0.7f, 0.2f, 0.9f, 0.5f, 0.9f, 0.1f, 48000.0f },      // both shapes only
        { 0.1f, 0.2f, 0.3f, 0.8f, 0.9f, 0.1f, 48000.0f },      // back to the first times
        { 0.1f, 0.2f, 0.3f, 0.8f, 0.9f, 0.1f, 96000.0f },      // the rate only
        { 0.1f, 0.6f, 0.3f, 0.2f, 0.5f, 0.5f, 44100.0f },
    };

    int stage = 3;
    float level = 0.5f;
    for (size_t k = 0; k < std::size (steps); ++k)
    {
        const auto& s = steps[k];
        r.atk = s.atk;
        r.dec = s.dec;
        r.rel = s.rel;
        r.sus = s.sus;
        env.setTargetRatioA (ZuADSR_base::shapeToTargetRatio (s.shapeA));
        env.setTargetRatioDR (ZuADSR_base::shapeToTargetRatio (s.shapeDR));
        env.processBlock (out, mods, row, envData, level, stage, 0, 64, s.rate);

        EXPECT_EQ (env.releaseSeconds, ZuADSR_base::normalisedToSeconds (s.rel)) << k;
        // The rates are stage lengths in samples: a normalised 0.2 is about 0.1333 s, or roughly
        // 6400 samples at 48 kHz.
        EXPECT_EQ (env.attackRate, ZuADSR_base::normalisedToSeconds (s.atk) * s.rate) << k;
        EXPECT_EQ (env.decayRate, ZuADSR_base::normalisedToSeconds (s.dec) * s.rate) << k;
        EXPECT_EQ (env.releaseRate, ZuADSR_base::normalisedToSeconds (s.rel) * s.rate) << k;
        EXPECT_EQ (env.attackCoef, ZuADSR_base::calcCoef (env.attackRate, env.targetRatioA)) << k;
        EXPECT_EQ (env.decayCoef, ZuADSR_base::calcCoef (env.decayRate, env.targetRatioDR)) << k;
        EXPECT_EQ (env.releaseCoef, ZuADSR_base::calcCoef (env.releaseRate, env.targetRatioDR)) << k;
        // A base divided by 1 - coef is the level its stage aims at. In the first row, with a
        // ratio of about 0.3656, that is 1.3656 for attack, 0.1344 for decay and -0.3656 for
        // release. Each lies beyond the level where the stage ends, so the curve crosses that
        // level instead of only creeping up to it. The decay base also contains the sustain, so a
        // change of sustain alone must renew it.
        EXPECT_EQ (env.attackBase, (1.0f + env.targetRatioA) * (1.0f - env.attackCoef)) << k;
        EXPECT_EQ (env.decayBase, (s.sus - env.targetRatioDR) * (1.0f - env.decayCoef)) << k;
        EXPECT_EQ (env.releaseBase, -env.targetRatioDR * (1.0f - env.releaseCoef)) << k;
    }
}

TEST (Vantor_Synth_EnvEngine, TimeAndShapeCurvesMatchTheirWorkedValues)
{
    EXPECT_NEAR (ZuADSR_base::normalisedToSeconds (0.0f), 0.0005f, 1e-7f);
    EXPECT_NEAR (ZuADSR_base::normalisedToSeconds (0.2f), 0.1333f, 1e-4f);
    EXPECT_NEAR (ZuADSR_base::normalisedToSeconds (0.5f), 1.0425f, 1e-4f);
    EXPECT_NEAR (ZuADSR_base::normalisedToSeconds (1.0f), 20.0f, 1e-4f);

    EXPECT_NEAR (ZuADSR_base::shapeToTargetRatio (0.0f), 2.0f, 0.01f);
    EXPECT_NEAR (ZuADSR_base::shapeToTargetRatio (0.5f), 0.3656f, 1e-3f);
    EXPECT_NEAR (ZuADSR_base::shapeToTargetRatio (0.9999f), 0.0001f, 1e-4f);
    // The top end is a case of its own: just below 1 the ratio is near 0.0001, but at exactly 1 it
    // jumps up to about 0.0151.
    EXPECT_FLOAT_EQ (ZuADSR_base::shapeToTargetRatio (1.0f), 0.015135031f);

    // A stage of no length has to give 0 and not a division by zero.
    EXPECT_FLOAT_EQ (ZuADSR_base::calcCoef (0.0f, 0.3f), 0.0f);
}

// The shortest attack is 0.5 ms, which is 24 samples at 48 kHz. Velocity 1 gives a gain of 1 at
// any sensitivity, so the peak can be compared with 1.
TEST (Vantor_Synth_EnvEngine, ShortestAttackPeaksWithinTwentyFiveSamplesThenDecays)
{
    EnvFixture f;
    f.setAll (0.0f, 0.3f, 0.5f, 0.2f);
    f.engine.startNote (1.0f);

    const auto out = f.render (64);
    int peakAt = -1;
    for (int i = 0; i < 64 && peakAt < 0; ++i)
        if (out[(size_t) i] >= 1.0f)
            peakAt = i;

    // A failed search leaves -1, which would pass the upper bound below, so it is ruled out first.
    ASSERT_GE (peakAt, 0);
    EXPECT_LE (peakAt, 25);
    EXPECT_LT (out.back(), 1.0f);
    EXPECT_EQ (f.engine.envStages[0], 2);
}

// With the sustain at the attack's peak, decay has no distance to cover. It must hand over within
// these 64 samples, although its set time is about one second.
TEST (Vantor_Synth_EnvEngine, DecayTowardsFullSustainSwitchesToSustainWithinMargin)
{
    EnvFixture f;
    f.setAll (0.0f, 0.5f, 1.0f, 0.2f);
    f.engine.startNote (1.0f);
    f.render (64);

    EXPECT_EQ (f.engine.envStages[0], 3);
    EXPECT_FLOAT_EQ (f.engine.envLevels[0], 1.0f);
}

// The whole envelope, attack, decay and sustain, is scaled by 1 + sensitivity x (velocity - 1):
// velocity counts in proportion to the sensitivity, and not at all without it.
TEST (Vantor_Synth_EnvEngine, VelocityScalesTheWholeEnvelopeByItsSensitivity)
{
    // The third case works out as 1 + 0.25 x (0.5 - 1) = 0.875.
    const struct { float sensitivity, velocity, gain; } cases[] = {
        { 0.0f, 0.5f, 1.0f },   { 1.0f, 0.5f, 0.5f },   { 0.25f, 0.5f, 0.875f }, { 0.5f, 0.5f, 0.75f },
        { 0.5f, 0.25f, 0.625f }, { 0.25f, 0.25f, 0.8125f }, { 1.0f, 0.25f, 0.25f }, { 0.5f, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "sensitivity " << c.sensitivity << ", velocity " << c.velocity);
        // An attack and a decay of about 50 ms each and a sustain below the top, so that every
        // stage is seen scaled; the reference has no velocity sensitivity.
        EnvFixture plain, scaled;
        for (auto* f : { &plain, &scaled })
            f->setAll (0.1f, 0.1f, 0.6f, 0.2f);
        plain.envData.envelopes[0].vel = 0.0f;
        scaled.envData.envelopes[0].vel = c.sensitivity;
        plain.engine.startNote (c.velocity);
        scaled.engine.startNote (c.velocity);

        std::vector<float> reference, out;
        // 24 blocks are 12288 samples or 256 ms, enough for attack and decay of about 100 ms
        // together and for settling at the sustain.
        for (int b = 0; b < 24; ++b)
        {
            const auto r = plain.render (512), o = scaled.render (512);
            reference.insert (reference.end(), r.begin(), r.end());
            out.insert (out.end(), o.begin(), o.end());
        }
        ASSERT_NEAR (*std::max_element (reference.begin(), reference.end()), 1.0f, 1.0e-3f) << "the reference reaches the top";
        ASSERT_NEAR (reference.back(), 0.6f, 1.0e-4f) << "and settles at the sustain";
        // A stride of 37 shares no factor with the block length of 512, so the samples checked
        // fall at changing places within the blocks.
        for (size_t i = 0; i < out.size(); i += 37)
            ASSERT_FLOAT_EQ (out[i], c.gain * reference[i]) << "sample " << i;
        EXPECT_NEAR (out.back(), c.gain * 0.6f, 1.0e-4f) << "the sustain level, scaled";
    }
}

// The argument chooses between normal release (true) and quick release (false). On an idle
// envelope the first changes nothing, while the second enters stage 4 but does not count as quick
// releasing; a single rendered sample brings it back to idle.
TEST (Vantor_Synth_EnvEngine, StopRequestsOnAnIdleEnvelope)
{
    EnvFixture f;
    f.engine.stopNote (true);
    EXPECT_EQ (f.engine.envStages[0], 0);

    f.engine.stopNote (false);
    EXPECT_EQ (f.engine.envStages[0], 4);
    EXPECT_FALSE (f.engine.isAmpEnvQuickReleasing());

    const auto out = f.render (1);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_TRUE (f.engine.isAmpEnvIdle());
}

// The fall is linear and scaled by the level at the stop, so it lasts 44100 / 20 = 2205 samples
// from any level. The long release setting of 0.9 must have no influence.
TEST (Vantor_Synth_EnvEngine, QuickReleaseFallsStraightToZeroIn50ms)
{
    EnvFixture f (44100.0, 4096);
    f.setAll (0.0f, 0.0f, 0.8f, 0.9f);
    f.engine.startNote (1.0f);
    f.render (4096);
    ASSERT_EQ (f.engine.envStages[0], 3);

    f.engine.stopNote (false);
    EXPECT_TRUE (f.engine.isAmpEnvQuickReleasing());

    const auto out = f.render (2300);
    const float step = 0.8f * 20.0f / 44100.0f;
    EXPECT_NEAR (out[0], 0.8f - step, 1e-5f);
    EXPECT_NEAR (out[1000], 0.8f - 1001.0f * step, 1e-4f);
    EXPECT_GT (out[2200], 0.0f);
    EXPECT_EQ (out[2206], 0.0f);

    // Idle only at the end of the block in which the level fell below 0.0005.
    EXPECT_TRUE (f.engine.isAmpEnvIdle());
    EXPECT_FALSE (f.engine.isAmpEnvQuickReleasing());
}

TEST (Vantor_Synth_EnvEngine, QuickReleaseBelow8kHzUses8kHzScale)
{
    EnvFixture f (4000.0, 1024);
    f.engine.startNote (1.0f);
    f.render (64);
    f.engine.stopNote (false);

    // 20 / 8000 of the level per sample: 400 samples, 100 ms at 4 kHz.
    const auto out = f.render (420);
    // At the true rate of 4 kHz the fall would be over after 200 samples, so a level left at 390
    // shows that the 8 kHz floor applies.
    EXPECT_GT (out[390], 0.0f);
    EXPECT_EQ (out[405], 0.0f);
}

TEST (Vantor_Synth_EnvEngine, ReleaseTimeChangeTakesEffectNextBlock)
{
    // Both runs are alike up to 256 samples into the release; only then does one shorten its time,
    // from about 1 s to about 50 ms. The last block covers some 5 ms, enough to pull the levels
    // apart by more than 0.1.
    auto levelAfterRelease = [] (bool changeMidway)
    {
        EnvFixture f;
        f.setAll (0.0f, 0.5f, 1.0f, 0.5f);
        f.engine.startNote (1.0f);
        f.render (256);
        f.engine.stopNote (true);
        f.render (256);
        if (changeMidway)
            f.envData.envelopes[0].rel = 0.1f;
        f.render (256);
        return f.engine.envLevels[0];
    };

    EXPECT_LT (levelAfterRelease (true), levelAfterRelease (false) - 0.1f);
}

TEST (Vantor_Synth_EnvEngine, ReleaseEndsIdleAndTracksReleaseSeconds)
{
    EnvFixture f;
    f.setAll (0.0f, 0.5f, 1.0f, 0.2f);   // release 0.133 s
    f.engine.startNote (1.0f);
    f.render (256);
    f.engine.stopNote (true);
    EXPECT_EQ (f.engine.envStages[0], 4);

    // The limit of 200 blocks, a little over a second, stops the loop if the envelope never
    // becomes idle. The nominal release is about 6400 samples, or 25 blocks.
    int blocks = 0;
    while (! f.engine.isAmpEnvIdle() && blocks < 200)
    {
        f.render (256);
        ++blocks;
    }

    EXPECT_NEAR (f.engine.getAmpReleaseSeconds(), 0.1333f, 1e-3f);
    // The target-ratio curve ends a little before or after the nominal time.
    EXPECT_GT (blocks * 256, (int) (0.05 * 48000));
    EXPECT_LT (blocks * 256, (int) (0.4 * 48000));
}

// The expected level is the set sustain of 0.2 plus depth 1 times the signal of 0.5, which makes
// 0.7. The signal is constant, so its maximum is the same in any block, and the shortest decay has
// settled well before sample 256.
TEST (Vantor_Synth_EnvEngine, SustainModulationFollowsSignalMaximum)
{
    EnvFixture f;
    f.setAll (0.0f, 0.0f, 0.2f, 0.2f);
    auto& r = f.envData.envelopes[0];
    r.sus_modsrc1 = 8;          // LFO1
    r.sus_moddep1 = 1.0f;
    r.sus_modActive = true;
    juce::FloatVectorOperations::fill (f.modPtrs[0], 0.5f, f.blockSize);

    f.engine.startNote (1.0f);
    const auto out = f.render (256);

    EXPECT_NEAR (out.back(), 0.7f, 1e-5f);   // depth curve of 1 is 1
}

// Display values are written only when the current voice index equals the engine's own, 3 in this
// fixture. Slot 13 then holds the first sample of ENV1's block; with voice 2 selected it stays at
// 0.
TEST (Vantor_Synth_EnvEngine, TrackedVoicePublishesFirstSamples)
{
    EnvFixture f;
    f.globalData.currentVoiceIndex = 3;
    f.engine.startNote (1.0f);
    f.render (32);
    EXPECT_FLOAT_EQ (f.globalData.srcDisplayValues[13], f.envPtrs[0][0]);
    EXPECT_GT (f.globalData.srcDisplayValues[16], 0.0f);

    EnvFixture other;
    other.globalData.currentVoiceIndex = 2;
    other.engine.startNote (1.0f);
    other.render (32);
    EXPECT_EQ (other.globalData.srcDisplayValues[13], 0.0f);
}

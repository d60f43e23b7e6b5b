/*
 * Runs the compressor engine through a test rig and checks the numbers it derives from its
 * controls, the sound it puts out and the meter data it publishes. Each test builds a fixture,
 * sets 0 to 1 controls on the model, and calls settle so the engine's smoothed values reach their
 * targets. After that it either reads the engine's getters or runs a test signal, which the rig
 * processes in place, and measures the tail of the buffer once the gain has come to rest.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_CompEngine.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
/** A compressor on catalogue defaults, run on silence until its block-stepped smoothers
    (one step per block) have settled. */
struct CompFixture
{
    explicit CompFixture (double rate = 48000.0) : rig (rate, 256)
    {
        startModel (model);
        rig.attach (engine);
    }

    void set (const char* id, float v) { model.setParamVal (id, v); }

    // Smoothers step once per block, so short 64-sample blocks give many steps for little audio:
    // the default 200 blocks take 12800 samples. Call it after the last set, or the getters still
    // show values on their way.
    void settle (int blocks = 200)
    {
        juce::AudioBuffer<float> silence (2, 64 * blocks);
        silence.clear();
        rig.run (engine, silence, 64);
    }

    double ms (double samples) const { return samples * 1000.0 / rig.spec.sampleRate; }

    // Declaration order matters: engine is built from a reference to model, so model has to come
    // first.
    FxCompData model;
    ZuRackFx_CompEngine engine { model };
    FxUnitRig rig;
};

double toDb (double g) { return 20.0 * std::log10 (g); }

TEST (CompEngine, ControlMappingsGiveTheWorkedValues)
{
    // The text in what picks the getter to read; any text other than the four tested below falls
    // through to the output gain.
    struct Case { const char* id; float control; const char* what; double expected; double tol; };
    const Case cases[] {
        { "fx_comp_thresh", 0.8728f, "threshold dB", 0.0, 0.05 },
        { "fx_comp_thresh", 0.5f, "threshold dB", -19.4, 0.05 },
        { "fx_comp_ratio", 0.552f, "ratio", 3.0, 0.02 },
        { "fx_comp_ratio", 0.0f, "ratio", 1.0, 1e-6 },
        { "fx_comp_atk", 0.15f, "attack ms", 15.9, 0.1 },
        { "fx_comp_rel", 0.43f, "release ms", 173.0, 1.0 },
        { "fx_comp_gain", 0.5f, "output dB", 0.0, 0.01 },
        { "fx_comp_gain", 0.25f, "output dB", -6.0, 0.01 },
    };

    for (const auto& c : cases)
    {
        CompFixture f;
        f.set (c.id, c.control);
        f.settle();
        const auto& e = f.engine;
        // Turns the sample count n, solved from the coefficient as ln 0.367 / ln a, into
        // milliseconds. At 48 kHz, 15.9 ms is about 763 samples, a coefficient near 0.99869.
        const double fs = f.rig.spec.sampleRate;
        const juce::String what (c.what);
        double got = 0.0;
        if (what == "threshold dB")   got = toDb (e.getThresholdGain());
        else if (what == "ratio")     got = e.getRatio();
        // a = exp (ln 0.367 / n): n samples for the gain to cover 63.3 % of a step.
        else if (what == "attack ms") got = -1.0023935 / std::log ((double) e.getAttackCoef()) * 1000.0 / fs;
        else if (what == "release ms") got = -1.0023935 * 1000.0 / (std::log ((double) e.getReleaseCoef()) * fs);
        else                          got = toDb (e.getOutputGainTarget());
        EXPECT_NEAR (got, c.expected, c.tol) << c.id << " = " << c.control;
    }
}

TEST (CompEngine, MakeupGainFollowsThresholdAndRatio)
{
    // The expected gains fit D / 2 held between 1 and 100, with D = (1 - 1 / ratio) / threshold
    // gain. For -40 dB and 4:1 that is 0.75 / 0.01 = 75, so 37.5. A tolerance of 0 demands the
    // exact limit.
    struct Case { float thresh; float ratio; bool on; float expected; float tol; };
    // Threshold control 0.18167 is -40 dB; ratio control 0.66509 is 4:1.
    const Case cases[] {
        { 0.18167f, 0.66509f, true, 37.5f, 0.3f },   // D = 0.75 / 0.01 = 75
        { 0.8728f, 0.66509f, true, 1.0f, 0.0f },     // D below 2 near 0 dB
        { 0.0f, 0.999999f, true, 100.0f, 0.0f },     // capped at 100
        { 0.18167f, 0.0f, true, 1.0f, 0.0f },        // 1:1, D = 0
        { 0.18167f, 0.66509f, false, 1.0f, 0.0f },   // switch off
    };
    for (const auto& c : cases)
    {
        CompFixture f;
        f.set ("fx_comp_thresh", c.thresh);
        f.set ("fx_comp_ratio", c.ratio);
        f.set ("fx_comp_makeup", c.on ? 1.0f : 0.0f);
        f.settle();
        EXPECT_NEAR (f.engine.getMakeupTarget(), c.expected, c.tol) << c.thresh << " " << c.ratio;
    }
}

TEST (CompEngine, SteadySineSettlesOnTheStaticCurve)
{
    // -19.4 dB threshold, 3:1: a sine peaking at 0.5 leaves at Tg (0.5 / Tg)^(1/3).
    CompFixture f;
    f.set ("fx_comp_thresh", 0.5f);
    f.set ("fx_comp_ratio", 0.552f);
    f.settle();
    const double tg = f.engine.getThresholdGain();
    // With Tg near 0.107 this gives about 0.179, or -14.9 dB, some 9 dB below the input. The
    // formula has no makeup or output gain, so it relies on the defaults leaving both at unity.
    const double expected = tg * std::pow (0.5 / tg, 1.0 / f.engine.getRatio());

    auto buffer = sineBuffer (1000.0, 48000.0, 48000, 0.5f);
    f.rig.run (f.engine, buffer, 256);
    // Only the last 9600 samples count, leaving 0.8 s for the attack to finish.
    const float peak = buffer.getMagnitude (0, 38400, 9600);
    EXPECT_NEAR (toDb (peak), toDb (expected), 0.5);
    EXPECT_LT (toDb (peak), toDb (0.5) - 6.0);
}

TEST (CompEngine, DetectsTheLargerSignedSampleNotTheLargerMagnitude)
{
    // L = -0.9 with R = 0.1 measures 0.1, below the -19.4 dB threshold: nothing is compressed.
    CompFixture f;
    f.set ("fx_comp_thresh", 0.5f);
    f.set ("fx_comp_ratio", 0.999999f);
    f.settle();
    juce::AudioBuffer<float> b (2, 4800);
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        b.setSample (0, i, -0.9f);
        b.setSample (1, i, 0.1f);
    }
    f.rig.run (f.engine, b, 256);
    EXPECT_FLOAT_EQ (b.getSample (0, 4799), -0.9f);
    EXPECT_FLOAT_EQ (b.getSample (1, 4799), 0.1f);

    // The same magnitudes with the loud one positive are compressed hard.
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        b.setSample (0, i, 0.9f);
        b.setSample (1, i, -0.1f);
    }
    f.rig.run (f.engine, b, 256);
    EXPECT_LT (b.getSample (0, 4799), 0.3f);
}

TEST (CompEngine, PublishesLevelsAndGainReductionWithoutGrowing)
{
    CompFixture f;
    f.set ("fx_comp_thresh", 0.5f);
    f.set ("fx_comp_ratio", 0.999999f);
    f.settle();
    std::array<float, FxLevelList::capacity> levels {};
    // Empties the list of the levels settle published, so the count below covers only the 40
    // blocks of the sine.
    f.model.display.takeLevels (levels.data(), (int) levels.size());

    auto buffer = sineBuffer (1000.0, 48000.0, 256 * 40, 0.5f);
    f.rig.run (f.engine, buffer, 256);
    ASSERT_EQ (f.model.display.size(), 40);
    EXPECT_EQ (f.model.display.takeLevels (levels.data(), (int) levels.size()), 40);
    EXPECT_NEAR (levels[39], 0.65f * 0.5f, 0.01f);
    EXPECT_EQ (f.model.display.size(), 0);
    EXPECT_GT (f.model.display.getGainReduction(), 0.5f);

    // Nobody reads: the list starts over instead of growing.
    auto longer = sineBuffer (1000.0, 48000.0, 64 * 2000, 0.5f);
    // The list is empty when this run starts, so 2000 blocks leave exactly the remainder after the
    // last restart.
    f.rig.run (f.engine, longer, 64);
    EXPECT_LE (f.model.display.size(), FxLevelList::capacity);
    EXPECT_EQ (f.model.display.size(), 2000 % FxLevelList::capacity);
}

TEST (CompEngine, DryWetOneSkipsTheDryPathAndZeroStillLeavesAWetShare)
{
    for (const float mix : { 1.0f, 0.0f })
    {
        CompFixture f;
        f.set ("fx_comp_thresh", 0.0f);      // -60 dB
        f.set ("fx_comp_ratio", 0.999999f);
        f.set ("fx_comp_dw", mix);
        f.settle();
        auto buffer = sineBuffer (500.0, 48000.0, 24000, 0.5f);
        // The run overwrites buffer, so the dry peak needs its own copy.
        const auto input = buffer;
        f.rig.run (f.engine, buffer, 256);
        const float outPeak = buffer.getMagnitude (0, 19200, 4800);
        if (mix == 1.0f)
            EXPECT_LT (outPeak, 0.01f);
        else
            EXPECT_NEAR (outPeak, input.getMagnitude (0, 19200, 4800), 1e-4f);
    }
}
} // namespace
} // namespace vantor::test

/*
 * Checks the gate engine through its data model: control mappings, steady attenuation, opening
 * time, stereo detection and the published meter values. The tests write controls into the model,
 * push audio through the rig, and only then read engine getters, output samples or the model's
 * display. The rig processes buffers in place, so a test that compares against its input copies it
 * first.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_GateEngine.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
// The engine is built on the model, so the model must stay declared before it. The constructor
// body runs once model, engine and rig all exist.
struct GateFixture
{
    explicit GateFixture (double rate = 48000.0) : rig (rate, 256)
    {
        startModel (model);
        rig.attach (engine);
    }

    void set (const char* id, float v) { model.setParamVal (id, v); }

    // 200 blocks of 64 samples are 12800 samples, about 267 ms at 48 kHz, for control changes to
    // take effect before getters are read.
    void settle (int blocks = 200)
    {
        juce::AudioBuffer<float> silence (2, 64 * blocks);
        silence.clear();
        rig.run (engine, silence, 64);
    }

    FxGateData model;
    ZuRackFx_GateEngine engine { model };
    FxUnitRig rig;
};

TEST (GateEngine, ControlMappingsGiveTheWorkedValues)
{
    // The floor law is steep at its top: 0.99 gives -19.8 dB but 1.0 gives -97.7 dB, so both
    // points are pinned.
    struct Case { const char* id; float control; const char* what; double expected; double tol; };
    const Case cases[] {
        { "fx_ngate_thresh", 0.5f, "threshold dB", -30.0, 0.01 },
        { "fx_ngate_ratio", 0.5f, "floor dB", -8.4, 0.1 },
        { "fx_ngate_ratio", 0.0f, "floor dB", 0.0, 1e-6 },
        { "fx_ngate_ratio", 0.99f, "floor dB", -19.8, 0.1 },
        { "fx_ngate_ratio", 1.0f, "floor dB", -97.7, 0.5 },
        { "fx_ngate_atk", 0.03f, "opening ms", 2.2, 0.05 },
        { "fx_ngate_atk", 0.5f, "opening ms", 82.0, 0.5 },
        { "fx_ngate_rel", 0.5f, "closing ms", 245.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        // A new fixture per row keeps one row's control from leaking into the next.
        GateFixture f;
        f.set (c.id, c.control);
        f.settle();
        const juce::String what (c.what);
        double got = 0.0;
        // The engine holds the threshold as a linear gain; -30 dB is about 0.0316. A label that
        // matches none of the first three is read as closing time.
        if (what == "threshold dB")   got = 20.0 * std::log10 (f.engine.getThresholdGain());
        else if (what == "floor dB")  got = f.engine.getFloorDb();
        else if (what == "opening ms") got = f.engine.getOpeningMs();
        else                          got = f.engine.getClosingMs();
        EXPECT_NEAR (got, c.expected, c.tol) << c.id << " = " << c.control;
    }
}

TEST (GateEngine, QuietSignalDropsToTheFloorAndLoudSignalPasses)
{
    struct Case { float amplitude; float ratio; double expectedDb; };
    const Case cases[] {
        { 0.005f, 0.5f, -8.4 },     // -46 dB, below the -30 dB threshold: closed at -8.4 dB
        { 0.005f, 0.0f, 0.0 },      // depth 0: never attenuates
        { 0.5f, 0.5f, 0.0 },        // above the threshold: open
    };
    for (const auto& c : cases)
    {
        GateFixture f;
        f.set ("fx_ngate_ratio", c.ratio);
        auto buffer = sineBuffer (440.0, 48000.0, 96000, c.amplitude);
        const auto input = buffer;
        f.rig.run (f.engine, buffer, 256);
        // Measures from 1.8 s on, after the gate has settled; 9600 samples hold 88 whole periods
        // of 440 Hz.
        const double ratio = buffer.getMagnitude (0, 86400, 9600) / input.getMagnitude (0, 86400, 9600);
        EXPECT_NEAR (20.0 * std::log10 (ratio), c.expectedDb, 0.1) << c.amplitude << " " << c.ratio;
    }
}

TEST (GateEngine, OpensWithTheAttackTimeAfterSilence)
{
    // Closed at -97.7 dB after silence, a loud burst rises in decibels with the opening time:
    // one time constant (82 ms) covers 63 % of the distance to 0 dB.
    GateFixture f;
    f.set ("fx_ngate_ratio", 1.0f);
    f.set ("fx_ngate_atk", 0.5f);
    juce::AudioBuffer<float> silence (2, 48000);
    silence.clear();
    f.rig.run (f.engine, silence, 64);

    // A constant input makes output divided by 0.5 the gate's gain at that sample.
    juce::AudioBuffer<float> dc (2, 48000);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (dc.getWritePointer (c), 0.5f, dc.getNumSamples());
    f.rig.run (f.engine, dc, 64);
    const auto dbAt = [&] (double ms) { return 20.0 * std::log10 (dc.getSample (0, (int) (ms * 48.0)) / 0.5); };
    // At 82 ms (sample 3936) about 37 % of the distance is left, near -35.9 dB. At 500 ms about
    // -0.2 dB remains.
    EXPECT_NEAR (dbAt (82.0), -97.7 * std::exp (-1.0), 3.0);
    EXPECT_GT (dbAt (500.0), -1.0);
}

TEST (GateEngine, OppositeSignsAreDetectedByTheLargerSignedSample)
{
    // L = -0.9 and R = 0.1 measure 0.1 (-20 dB): above a -30 dB threshold, the gate stays open.
    // L = -0.9 and R = -0.01 measure -0.01 (-40 dB): closed.
    for (const float right : { 0.1f, -0.01f })
    {
        GateFixture f;
        f.set ("fx_ngate_ratio", 1.0f);
        juce::AudioBuffer<float> b (2, 48000);
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            b.setSample (0, i, -0.9f);
            b.setSample (1, i, right);
        }
        f.rig.run (f.engine, b, 256);
        // Open means exactly unity gain. The closed output is negative, so greater than -0.09
        // means at least 20 dB of attenuation.
        if (right > 0.0f)
            EXPECT_FLOAT_EQ (b.getSample (0, 47999), -0.9f);
        else
            EXPECT_GT (b.getSample (0, 47999), -0.9f * 0.1f);
    }
}

TEST (GateEngine, PublishesLevelsAndGainReduction)
{
    GateFixture f;
    f.set ("fx_ngate_ratio", 1.0f);
    auto quiet = sineBuffer (440.0, 48000.0, 48000, 0.005f);
    f.rig.run (f.engine, quiet, 256);
    EXPECT_GT (f.model.display.getGainReduction(), 0.9f);

    std::array<float, FxLevelList::capacity> levels {};
    const int n = f.model.display.takeLevels (levels.data(), (int) levels.size());
    // Stops the test on an empty list, where n - 1 would index out of range.
    ASSERT_GT (n, 0);
    EXPECT_NEAR (levels[(size_t) n - 1], 0.005f / std::sqrt (2.0f), 2e-4f);   // peak RMS of the sine

    // Silence reads as no reduction although the gate is closed.
    f.settle (1000);
    EXPECT_EQ (f.model.display.getGainReduction(), 0.0f);
}
} // namespace
} // namespace vantor::test

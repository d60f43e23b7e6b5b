/*
 * Tests the shared base of the effect units with a small model and a unit that outputs silence.
 * The model's table maps parameter names to fields, so the model test stores by name and reads
 * back the field or the saved tree. The unit tests call the static helpers directly or let the rig
 * drive MuteUnit, whose process hands its block to runUnitBlock; a constant input then shows the
 * power fade as the part of it that survives. createParamMap has to run before a value can be
 * stored by name.
 */
#include <gtest/gtest.h>
#include "fx/ZuRackFx_ProcBase.h"
#include "model/FxDataModelBase.h"
#include "tests/fx/FxTestRig.h"

using vantor::test::FxUnitRig;

namespace
{
/** A model with one of every kind of field. */
struct TestModel : FxDataModelBase
{
    FxModParam level, tone;
    RelaxedAtomic<bool> sync { false };
    RelaxedAtomic<int> mode { 0 };
    RelaxedAtomic<float> spread { 0.0f };

    void createParamMap() override
    {
        // The order of these calls is the order of the ids. A mod param takes five places (itself,
        // two sources, two depths), so the on/off name, two mod params and three single fields
        // give 1 + 10 + 3 = 14 ids.
        beginParamMap ("AudioFX_Test", "fx_test_onoff");
        addModParam ("fx_test_level", level);
        addSwitch ("fx_test_sync", sync);
        addWhole ("fx_test_mode", mode, 0, 3);
        addModParam ("fx_test_tone", tone);
        addValue ("fx_test_spread", spread);
    }
};

/** A unit whose processed output is silence, so fades are visible as the input's share. */
struct MuteUnit : ZuRackFx_ProcBase
{
    explicit MuteUnit (TestModel& m) : model (m) {}
    void prepare (const juce::dsp::ProcessSpec& s) override   { setSpec (s); }
    void process (const Context& c) override
    {
        auto block = c.getOutputBlock();
        // Clearing the block plays the part of the effect: with a constant input of 1, what is
        // left after the mix is exactly the dry gain.
        runUnitBlock (model, block, true, [] (juce::dsp::AudioBlock<float>& b) { b.clear(); });
    }
    // The counter lets a test show that switching off resets the unit once and not again on each
    // idle block.
    void reset() override                                    { ++resets; firstBlock = true; }

    TestModel& model;
    int resets = 0;
};

TEST (FxDataModel, TheTableListsStoresAndSavesEveryKindOfField)
{
    TestModel m;
    m.createParamMap();
    EXPECT_EQ (m.ids, juce::StringArray ({ "fx_test_onoff", "fx_test_level", "fx_test_level_modsrc1", "fx_test_level_modsrc2",
                                           "fx_test_level_moddep1", "fx_test_level_moddep2", "fx_test_sync", "fx_test_mode",
                                           "fx_test_tone", "fx_test_tone_modsrc1", "fx_test_tone_modsrc2",
                                           "fx_test_tone_moddep1", "fx_test_tone_moddep2", "fx_test_spread" }));
    EXPECT_EQ (m.getNumModParams(), 2);
    EXPECT_EQ (m.unitTree.getType().toString(), "AudioFX_Test");

    EXPECT_TRUE (m.isContain ("fx_test_onoff", 1.0f));
    EXPECT_TRUE (m.onOff.load());
    // Reading the change flag also clears it, so a second call without a new store returns false.
    EXPECT_TRUE (m.takeOnOffChange());
    EXPECT_FALSE (m.takeOnOffChange());

    m.isContain ("fx_test_level", 0.3f);
    // Sources arrive as floats and lose their fraction: 5.9 becomes 5. A slot is active only with
    // both a source and a non-zero depth, so storing the depth below is what turns it on.
    m.isContain ("fx_test_level_modsrc1", 5.9f);
    EXPECT_EQ (m.level.source1, 5);
    EXPECT_FALSE (m.level.active);              // a source without depth does nothing
    m.isContain ("fx_test_level_moddep1", -0.5f);
    EXPECT_TRUE (m.level.active);
    m.isContain ("fx_test_tone_modsrc2", 99.0f);
    EXPECT_EQ (m.tone.source2, 23);             // clamped to the source range
    // The switch threshold is strict: exactly 0.5 is still off.
    m.isContain ("fx_test_sync", 0.5f);
    EXPECT_FALSE (m.sync);
    m.isContain ("fx_test_sync", 0.51f);
    EXPECT_TRUE (m.sync);
    // Whole values drop their fraction and stay within the 0 to 3 given in the table, so 2.7 gives
    // 2 and 40 gives 3.
    m.isContain ("fx_test_mode", 2.7f);
    EXPECT_EQ (m.mode.load(), 2);
    m.isContain ("fx_test_mode", 40.0f);
    EXPECT_EQ (m.mode.load(), 3);
    m.isContain ("fx_test_spread", 0.25f);
    m.isContain ("fx_test_spread", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (m.spread.load(), 0.25f);          // non-finite values are never stored

    EXPECT_FALSE (m.isContain ("fx_test_missing", 1.0f));

    // The on/off state stays out of the saved tree, which leaves 13 properties for the 14 ids.
    m.updateVtState();
    EXPECT_FALSE (m.unitTree.hasProperty ("fx_test_onoff"));
    // The saved double is a widened float, so it is compared with 0.3f; the double 0.3 differs
    // from it at the eighth decimal.
    EXPECT_DOUBLE_EQ ((double) m.unitTree["fx_test_level"], (double) 0.3f);
    EXPECT_EQ ((int) m.unitTree["fx_test_level_modsrc1"], 5);
    EXPECT_DOUBLE_EQ ((double) m.unitTree["fx_test_level_moddep1"], -0.5);
    EXPECT_TRUE (m.unitTree["fx_test_sync"].isBool());
    EXPECT_EQ ((int) m.unitTree["fx_test_mode"], 3);
    EXPECT_EQ (m.unitTree.getNumProperties(), 13);
}

TEST (FxUnitBase, SyncedTimesAndRatesFollowTheNoteTables)
{
    struct Case { int type; float x; float tempo; float seconds; };
    // The type picks a factor: 0 is 1, 1 is two thirds, 2 is one and a half. At 120 BPM a beat
    // lasts 0.5 s, so x = 0.55 gives half a beat, 0.25 s, and type 2 makes it 0.375 s. A negative
    // x gives 0.
    const Case times[] {
        { 2, 0.55f, 120.0f, 0.375f }, { 0, 0.0f, 120.0f, 1.875f / 120.0f }, { 0, 1.0f, 120.0f, 2.0f },
        { 1, 1.0f, 120.0f, 2.0f * 0.666667f }, { 0, 0.5f, 60.0f, 0.25f }, { 0, -0.1f, 120.0f, 0.0f },
    };
    for (const auto& c : times)
        EXPECT_FLOAT_EQ (ZuRackFx_ProcBase::getSyncedDelayTime (c.type, c.x, 1.0f / c.tempo), c.seconds) << c.x;

    // Here the seconds field holds Hz. At 120 BPM there are 2 beats a second, so x = 0 gives one
    // cycle in 32 beats, 2 / 32 = 0.0625 Hz, and x = 1 gives 32 cycles a beat, 64 Hz. An x of 1.5
    // is out of range and gives 0.
    const Case rates[] {
        { 0, 0.0f, 120.0f, 120.0f / 1920.0f }, { 0, 1.0f, 120.0f, 64.0f }, { 2, 0.5f, 120.0f, 1.5f * 2.0f },
        { 1, 0.0f, 120.0f, 0.666667f * 120.0f / 1920.0f }, { 0, 1.5f, 120.0f, 0.0f },
    };
    for (const auto& c : rates)
        EXPECT_NEAR (ZuRackFx_ProcBase::getSyncedRate2 (c.type, c.x, c.tempo), c.seconds, 1e-5f) << c.x;
}

TEST (FxUnitBase, TapReadsWrapAroundTheCircularBuffer)
{
    juce::dsp::AudioBlock<float> line;
    juce::HeapBlock<char> storage;
    std::array<float*, 2> starts {}, ends {}, writes {};
    // A size of 8 allocates nine samples per channel, the last one a guard. Writing starts at the
    // last real slot, index 7, and the end pointer marks index 8.
    ZuRackFx_ProcBase::createDelayLine (line, storage, starts, ends, writes, 8, 2);
    ASSERT_EQ (line.getNumSamples(), 9u);
    EXPECT_EQ (writes[0], starts[0] + 7);
    EXPECT_EQ (ends[1], starts[1] + 8);

    for (int i = 0; i < 9; ++i)
        starts[0][i] = (float) i;                    // index 8 is the guard

    // From write position 3: a delay of 3 reads index 0; one more wraps to index 7.
    float out = 0.0f, state = 0.0f;
    ZuRackFx_ProcBase::getTapOut (out, 1.0f, state, starts[0] + 3, starts[0], 3, 8);
    EXPECT_FLOAT_EQ (out, 7.0f);                     // frac 1 reads the sample one further back
    // The allpass state is emptied before each reading so that no result depends on the one
    // before.
    state = 0.0f;
    ZuRackFx_ProcBase::getTapOut (out, 0.0f, state, starts[0] + 3, starts[0], 3, 8);
    EXPECT_FLOAT_EQ (out, 0.0f + 7.0f);              // x[p] + x[p-1] with an empty allpass state
    state = 0.0f;
    // 3 - 4 = -1 wraps by 8 to index 7, and frac 1 steps back once more to 6. Wrapping by the
    // allocated 9 would land on the guard instead.
    ZuRackFx_ProcBase::getTapOut (out, 1.0f, state, starts[0] + 3, starts[0], 4, 8);
    EXPECT_FLOAT_EQ (out, 6.0f);

    // Re-creating with the same size keeps the storage and clears it.
    auto* before = storage.get();
    ZuRackFx_ProcBase::createDelayLine (line, storage, starts, ends, writes, 8, 2);
    EXPECT_EQ (storage.get(), before);
    EXPECT_FLOAT_EQ (starts[0][5], 0.0f);
}

TEST (FxUnitBase, FastTanhIsOddBoundedAndClose)
{
    for (float x : { -20.0f, -2.0f, -0.5f, 0.0f, 0.1f, 1.0f, 3.0f, 50.0f })
    {
        const float y = x;
        // The curve is x / sqrt (1 + x * x), not the true tanh: at x = 1 it gives 0.7071 where
        // tanh gives 0.7616. Doubles keep the reference's own rounding far below the tolerance.
        const float exact = (float) (y / std::sqrt (1.0 + (double) y * y));
        EXPECT_NEAR (ZuRackFx_ProcBase::fastTanh (x, 0.0f), exact, 2e-6f) << x;
        EXPECT_FLOAT_EQ (ZuRackFx_ProcBase::fastTanh (-x, 0.3f), -ZuRackFx_ProcBase::fastTanh (x, 0.3f));
        EXPECT_LE (std::abs (ZuRackFx_ProcBase::fastTanh (x, 0.3f)), 1.0f);
    }
}

TEST (FxUnitBase, DryWetLaw)
{
    TestModel m;
    MuteUnit u (m);
    ZuRackFx_ProcBase::Smoother wet, dry;       // never prepared: the targets apply at once
    u.updateDryWetSliders (1.0f, false, wet, dry);
    EXPECT_FLOAT_EQ (wet.getCurrentValue(), 1.0f);
    EXPECT_FLOAT_EQ (dry.getCurrentValue(), 0.0f);
    // With the flag false the law is equal power: both gains are 0.7071 at the middle, and their
    // squares sum to 1.
    u.updateDryWetSliders (0.5f, false, wet, dry);
    EXPECT_NEAR (wet.getCurrentValue(), 0.7071f, 0.002f);
    EXPECT_NEAR (dry.getCurrentValue(), 0.7071f, 0.002f);
    // With the flag true the wet gain at the middle is 0.5 to the power 1.12, about 0.46.
    u.updateDryWetSliders (0.5f, true, wet, dry);
    EXPECT_NEAR (wet.getCurrentValue(), std::pow (0.5f, 1.12f), 0.002f);
}

TEST (FxUnitBase, ModulationOffsetsUseTheBlockMaximumAndClamp)
{
    TestModel m;
    m.createParamMap();
    MuteUnit u (m);
    FxUnitRig rig (48000.0, 64);
    rig.attach (u);

    FxModParam p;
    p.value = 0.9f;
    p.source1 = 5; p.depth1 = 1.0f;             // key track at full depth
    p.updateActive();
    rig.setSource (5, 0.5f);
    // The sum of value and offset is returned unclamped, 0.9 + 1.0 * 0.5 = 1.4, so a caller that
    // needs a 0 to 1 value has to apply clampUnipolar.
    EXPECT_FLOAT_EQ (u.getModulated (p, 64), 1.4f);
    EXPECT_FLOAT_EQ (ZuRackFx_ProcBase::clampUnipolar (u.getModulated (p, 64)), 0.999999f);

    p.value = 0.0f;
    p.source2 = 8; p.depth2 = 1.0f;
    p.updateActive();
    rig.setSource (5, 0.8f);
    rig.setSource (8, 0.8f);
    EXPECT_FLOAT_EQ (u.getModulated (p, 64), 0.999999f);      // two slots of 0.8 sum to the clamp

    // An LFO swinging through the block contributes its maximum, not its mean.
    p.source1 = 0;
    // Source 0 empties the first slot although depth1 is still 1, so the sweep below enters
    // through source 8, which reads channel 0 of the mod signal.
    p.updateActive();
    auto lfo = rig.modSignal.getSingleChannelBlock (0);
    for (size_t i = 0; i < 64; ++i)
        lfo.setSample (0, (int) i, (float) std::sin (0.1 * (double) i));
    // The sweep peaks at i = 16 with sin (1.6), about 0.9996, while its mean over this nearly full
    // cycle is close to 0.
    EXPECT_NEAR (u.getModulated (p, 64), 1.0f, 0.01f);

    p.depth2 = -1.0f;
    rig.setSource (8, 0.3f);
    EXPECT_FLOAT_EQ (u.getModulated (p, 64), -0.3f);
    p.depth2 = 0.0f;
    p.updateActive();
    EXPECT_FALSE (p.active);
    EXPECT_FLOAT_EQ (u.getModulated (p, 64), 0.0f);
}

TEST (FxUnitBase, PowerChangesCrossfadeOverFiftyMillisecondsAndResetOnce)
{
    TestModel m;
    m.createParamMap();
    m.isContain ("fx_test_onoff", 1.0f);
    // Taking the change here makes on the starting state; left pending, it could be seen as a
    // switch and start a fade.
    m.takeOnOffChange();
    MuteUnit u (m);
    FxUnitRig rig (48000.0, 256);
    rig.attach (u);

    // On from the start: full effect (silence) at once, no fade.
    auto buffer = vantor::test::sineBuffer (0.0, 48000.0, 256);
    buffer.applyGain (0.0f);
    for (int c = 0; c < 2; ++c) juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, 256);
    rig.run (u, buffer);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.0f);

    // Off: the input comes back linearly over 2400 samples, then passes untouched.
    m.isContain ("fx_test_onoff", 0.0f);
    juce::AudioBuffer<float> ones (2, 4800);
    for (int c = 0; c < 2; ++c) juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, 4800);
    rig.run (u, ones);
    // 50 ms at 48 kHz is 2400 samples, so the input's share is 1200 / 2400 = 0.5 at index 1199 and
    // 1 at index 2399.
    EXPECT_NEAR (ones.getSample (0, 1199), 0.5f, 0.001f);
    EXPECT_NEAR (ones.getSample (1, 2399), 1.0f, 0.001f);
    EXPECT_FLOAT_EQ (ones.getSample (0, 3000), 1.0f);
    EXPECT_EQ (u.resets, 1);
    rig.run (u, ones);
    EXPECT_EQ (u.resets, 1);

    // On again in the middle of an off-fade restarts the fade-in from the end points.
    m.isContain ("fx_test_onoff", 1.0f);
    juce::AudioBuffer<float> more (2, 256);
    for (int c = 0; c < 2; ++c) juce::FloatVectorOperations::fill (more.getWritePointer (c), 1.0f, 256);
    rig.run (u, more);
    m.isContain ("fx_test_onoff", 0.0f);
    rig.run (u, more);
    m.isContain ("fx_test_onoff", 1.0f);
    // The rig works in place, so the buffer is refilled with ones for its first sample to show the
    // dry gain itself. Only 256 of the 2400 fade samples have passed since the last switch.
    for (int c = 0; c < 2; ++c) juce::FloatVectorOperations::fill (more.getWritePointer (c), 1.0f, 256);
    rig.run (u, more);
    EXPECT_NEAR (more.getSample (0, 0), 1.0f, 0.001f);         // dry gain jumped back to 1
}
} // namespace

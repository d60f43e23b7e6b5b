/*
 * Checks four effect engines (comb, dual comb, chorus, flanger) together with the ring line and
 * one-pole filter. The typed tests put one set of checks to each engine through a Kind, which
 * names the model, the engine, the id prefix and the id count. A Unit builds the model and then
 * the engine on it. A test attaches the engine to an FxUnitRig, which must happen before audio
 * runs. The timing tests usually run silence first so that gliding values settle, then send an
 * impulse and look for the echo's position. Some tests instead read the rig's scratch rows, where
 * the engine leaves its inner signals after a block.
 */
#include <gtest/gtest.h>
#include <set>
#include "fx/FxOnePole.h"
#include "fx/FxRingLine.h"
#include "fx/ZuRackFx_ChorusEngine.h"
#include "fx/ZuRackFx_CombEngine.h"
#include "fx/ZuRackFx_DualCombEngine.h"
#include "fx/ZuRackFx_FlangerEngine.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
// The call inside the assertion is also what stores the value, so it must not be removed as a mere
// check. A failed ASSERT_TRUE leaves only this helper: the test is marked failed but runs on.
void set (FxDataModelBase& m, const juce::String& id, float v)     { ASSERT_TRUE (m.isContain (id, v)) << id; }

/** Index of the largest |sample| of channel c in [from, to). */
int peakIndex (const juce::AudioBuffer<float>& b, int c, int from, int to)
{
    // The comparison is strict, so of equal peaks the earliest wins. An empty range returns from.
    // The range is not clamped, so callers must keep it inside the buffer.
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (b.getSample (c, i)) > std::abs (b.getSample (c, best)))
            best = i;
    return best;
}

// The fixed seed makes each call with the same arguments return the same samples, which the
// bit-exact comparisons depend on. One generator fills the left channel and then the right, so the
// two channels carry different noise within [-amplitude, amplitude).
juce::AudioBuffer<float> noiseBuffer (int length, float amplitude, int seed = 1)
{
    juce::Random r (seed);
    juce::AudioBuffer<float> b (2, length);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, amplitude * (2.0f * r.nextFloat() - 1.0f));
    return b;
}

/** One effect: its model (started from the catalogue defaults) and its engine. */
template <typename Model, typename Engine>
struct Unit
{
    // The model is declared before the engine because the engine is built on it and goes on seeing
    // later parameter changes. Members are destroyed in reverse order, so the engine goes first.
    Model model;
    std::unique_ptr<Engine> engine;

    Unit()
    {
        startModel (model);
        engine = std::make_unique<Engine> (model);
    }
};

// numIds is a literal, not taken from the catalogue, so an id that vanished from both the model
// and the catalogue would still fail the count.
struct CombKind      { using Model = FxCombData;     using Engine = ZuRackFx_CombEngine;     static constexpr const char* prefix = "fx_comb_";     static constexpr int numIds = 31; };
struct DualCombKind  { using Model = FxDualCombData; using Engine = ZuRackFx_DualCombEngine; static constexpr const char* prefix = "fx_dualcomb_"; static constexpr int numIds = 29; };
struct ChorusKind    { using Model = FxChorusData;   using Engine = ZuRackFx_ChorusEngine;   static constexpr const char* prefix = "fx_chorus_";   static constexpr int numIds = 21; };
struct FlangerKind   { using Model = FxFlangerData;  using Engine = ZuRackFx_FlangerEngine;  static constexpr const char* prefix = "fx_flanger_";  static constexpr int numIds = 32; };

// The alias lets the typed tests reach the unit as TestFixture::U. The fixture holds no state, so
// each test builds its own units.
template <typename Kind>
class CombFamilyEffect : public ::testing::Test
{
protected:
    using U = Unit<typename Kind::Model, typename Kind::Engine>;
};

using Kinds = ::testing::Types<CombKind, DualCombKind, ChorusKind, FlangerKind>;
TYPED_TEST_SUITE (CombFamilyEffect, Kinds);

TYPED_TEST (CombFamilyEffect, ListsExactlyTheCatalogueIdsOfItsFamilyWithPowerFirst)
{
    typename TestFixture::U u;
    const auto catalogueIds = Vantor_ParamProfile::idsWithPrefixes ({ TypeParam::prefix });
    std::set<juce::String> listed (u.model.ids.begin(), u.model.ids.end());
    std::set<juce::String> expected (catalogueIds.begin(), catalogueIds.end());

    // The list and the set made from it must both have numIds entries. A repeated id would leave
    // the list at its full length but make the set one shorter.
    EXPECT_EQ (u.model.ids.size(), TypeParam::numIds);
    EXPECT_EQ ((int) listed.size(), TypeParam::numIds);
    EXPECT_EQ (listed, expected);
    EXPECT_EQ (u.model.ids[0], juce::String (TypeParam::prefix) + "onoff");
    EXPECT_TRUE (passCatalogueDefaults (u.model).isEmpty());
    EXPECT_TRUE (u.model.onOff.load());
}

TYPED_TEST (CombFamilyEffect, PowerOffFadesToDryOver50msThenPassesInputUntouched)
{
    typename TestFixture::U u;
    FxUnitRig rig (48000.0, 256);
    rig.attach (*u.engine);

    // 188 whole blocks make 48128 samples, so the switch falls exactly on a block start, and the
    // 8192 samples after it are 32 more whole blocks. The 2400-sample fade ends inside the tenth
    // block (9 x 256 = 2304), so the bit-exact comparison starts at the next block edge, 10 x 256
    // = 2560.
    const int fadeStart = 256 * 188;
    auto input = noiseBuffer (fadeStart + 8192, 0.5f);
    auto output = input;
    juce::dsp::AudioBlock<float> all (output);

    // The blocks are fed by hand so that the power switch can be thrown between two of them, while
    // the engine is running.
    for (int start = 0; start < output.getNumSamples(); start += 256)
    {
        if (start == fadeStart)
            set (u.model, juce::String (TypeParam::prefix) + "onoff", 0.0f);
        auto b = all.getSubBlock ((size_t) start, 256);
        u.engine->process (juce::dsp::ProcessContextReplacing<float> (b));
    }

    // The effect sounds before the switch.
    double diffBefore = 0.0;
    // The mean difference over the last 100 ms must exceed 0.01. Without this check an engine that
    // merely copied its input would pass the rest of the test.
    for (int i = fadeStart - 4800; i < fadeStart; ++i)
        diffBefore += std::abs (output.getSample (0, i) - input.getSample (0, i));
    EXPECT_GT (diffBefore / 4800.0, 0.01);

    // The fade ends on the input 2400 samples (50 ms) after the switch.
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR (output.getSample (c, fadeStart + 2399), input.getSample (c, fadeStart + 2399), 0.002f);

    // From the first block after the fade the input passes bit for bit.
    for (int c = 0; c < 2; ++c)
        for (int i = fadeStart + 2560; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (c, i), input.getSample (c, i)) << "channel " << c << " sample " << i;
}

TYPED_TEST (CombFamilyEffect, RepreparedUnitBehavesLikeAFreshOne)
{
    const auto input = noiseBuffer (24000, 0.5f, 7);

    // The reference is rendered first, on a unit that has processed nothing before, and kept in
    // expected. The same rig then serves the second unit.
    typename TestFixture::U fresh;
    FxUnitRig rig (44100.0, 256);
    rig.attach (*fresh.engine);
    auto expected = input;
    rig.run (*fresh.engine, expected);

    typename TestFixture::U used;
    rig.attach (*used.engine);
    // Writing value directly moves every modulatable parameter away from its default without going
    // through the ids. The loud noise that follows fills the delay memory and filters, so
    // leftovers of either kind would show up later.
    for (int k = 0; k < used.model.getNumModParams(); ++k)
        used.model.getModParam (k)->value = 0.9f;
    auto scratch = noiseBuffer (30000, 0.8f, 3);
    rig.run (*used.engine, scratch);

    // The defaults are restored before attaching again, so both units start from equal parameters.
    // Attaching must then clear all audio and smoothing state: the comparison below is exact, and
    // one leftover sample would break it.
    startModel (used.model);
    rig.attach (*used.engine);
    auto actual = input;
    rig.run (*used.engine, actual);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
}

/** Every modulatable value at one end (or alternating ends), every slot at full depth on a
    source that swings between -1 and 1, loud noise or huge steps in. */
TYPED_TEST (CombFamilyEffect, OutputStaysFiniteAndBoundedAtExtremeSettingsAndRates)
{
    // setting 0 puts the plain values at their minimum, 1 at their maximum, and 2 picks one end
    // per id. An amplitude above 1 selects the square wave instead of noise.
    struct Case { double rate; int setting; float amplitude; };
    const Case cases[] { { 22050.0, 0, 1.0f }, { 22050.0, 1, 1.0f }, { 22050.0, 2, 1.0f }, { 22050.0, 1, 100000.0f },
                         { 192000.0, 0, 1.0f }, { 192000.0, 1, 1.0f }, { 192000.0, 2, 1.0f }, { 192000.0, 1, 100000.0f },
                         { 8000.0, 1, 1.0f } };

    for (const auto& tc : cases)
    {
        typename TestFixture::U u;
        FxUnitRig rig (tc.rate, 256);
        rig.attach (*u.engine);

        for (const auto& id : u.model.ids)
        {
            // The power switch stays on. At setting 0 it would get its lowest value, and a
            // bypassed engine would meet the bound without being tested.
            if (id.endsWith ("onoff"))
                continue;
            const int index = catalogue().getParamIndexFromString (id);
            const float lo = catalogue().getMinVal (index), hi = catalogue().getMaxVal (index);
            // Slot 1 listens to source 8, the swinging LFO, at depth 1, and slot 2 to source 2,
            // held at 1 below, at depth -1. Each target is thus pulled down steadily while being
            // swept. For setting 2 the lowest bit of the id's hash picks the end, which gives a
            // mixed but repeatable pattern.
            if (id.contains ("_modsrc"))
                set (u.model, id, id.endsWith ("1") ? 8.0f : 2.0f);
            else if (id.contains ("_moddep"))
                set (u.model, id, id.endsWith ("1") ? 1.0f : -1.0f);
            else
                set (u.model, id, tc.setting == 0 ? lo : (tc.setting == 1 ? hi : ((id.hashCode() & 1) ? lo : hi)));
        }
        rig.setSource (2, 1.0f);

        const int length = (int) (tc.rate * 1.5);
        auto buffer = noiseBuffer (length, tc.amplitude, 11);
        // The noise is replaced by a square wave that flips every 300 samples: samples 0 to 299
        // are at -amplitude, 300 to 599 at +amplitude. At 100000 each flip is a step of 200000.
        // Both channels get the same signal.
        if (tc.amplitude > 1.0f)
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (c, i, ((i / 300) & 1) ? tc.amplitude : -tc.amplitude);

        juce::dsp::AudioBlock<float> all (buffer);
        for (int start = 0, k = 0; start < length; start += 256, ++k)
        {
            // The LFO source swings -1..1 over a few blocks, with sign changes inside blocks.
            auto lfo = rig.modSignal.getSingleChannelBlock (0);
            // Across 256 samples the phase advances by about 5.1 radians, yet the next block
            // starts only 0.37 further on than this one did. The source therefore also jumps at
            // block edges, which is harsher than a continuous LFO.
            for (size_t i = 0; i < lfo.getNumSamples(); ++i)
                lfo.setSample (0, (int) i, std::sin (0.37f * (float) k + 0.02f * (float) i));
            // The last block may be short: at 22050 Hz the length is 33075, which leaves 51
            // samples after 129 full blocks.
            auto b = all.getSubBlock ((size_t) start, (size_t) juce::jmin (256, length - start));
            u.engine->process (juce::dsp::ProcessContextReplacing<float> (b));
        }

        // The bound grows with the input, so the loud cases are held to the same gain of 40 as the
        // quiet ones.
        EXPECT_TRUE (finiteAndBounded (buffer, 40.0f * tc.amplitude))
            << "rate " << tc.rate << " setting " << tc.setting << " amplitude " << tc.amplitude;
    }
}

//==============================================================================
TEST (FxRingLine, ReadsWrapInsideTheRingAndNeverBeforeIt)
{
    FxRingLine line;
    line.setLength (8);
    for (int i = 1; i <= 11; ++i)
        line.push ((float) i);      // 4..11 remain, 11 newest

    EXPECT_EQ (line.ago (0), 11.0f);
    EXPECT_EQ (line.ago (7), 4.0f);     // the oldest sample, across the wrap
    EXPECT_EQ (line.ago (8), 4.0f);     // longer delays stay on the oldest sample
    EXPECT_EQ (line.ago (-3), 11.0f);

    // The read at 3 combines the neighbours ago (2) = 9 and ago (3) = 8. With coefficient 1 and an
    // empty state they add up to 17. The state is set back to 0 so that the first read cannot
    // influence the second, whose delay of 100 is held at the oldest sample, 4.
    float state = 0.0f;
    EXPECT_EQ (line.readAllpass (3, 1.0f, state), 9.0f - 0.0f + 8.0f);
    state = 0.0f;
    EXPECT_EQ (line.readAllpass (100, 0.0f, state), 4.0f);
}

TEST (FxOnePole, CoefficientsMatchAndCornersAboveNyquistAreCapped)
{
    struct Case { float hz, rate; bool pade; float coef; };
    // The expected values follow g / (1 + g) with g = tan (pi hz / rate). For 180 Hz at 44100, g
    // is about 0.01282 and the coefficient 0.01266. Both ways of working out the tangent, chosen
    // by the flag, are held to the same tolerance.
    const Case cases[] { { 180.0f, 44100.0f, true, 0.012661f }, { 10000.0f, 44100.0f, true, 0.463426f },
                         { 120.0f, 44100.0f, false, 0.0084763f }, { 13000.0f, 44100.0f, false, 0.5708153f },
                         { 120.0f, 48000.0f, false, 0.0077929f } };
    for (const auto& tc : cases)
    {
        FxOnePole f;
        f.setCutoff (tc.hz, tc.rate, tc.pade);
        EXPECT_NEAR (f.coef, tc.coef, 2e-6f) << tc.hz << " Hz at " << tc.rate;
    }

    // At 22050 Hz the cap is 9922.5 Hz, so even 10000 Hz, which is still below Nyquist, is
    // lowered. Without a cap the tangent turns negative past Nyquist: 12000 Hz would give g of
    // about -7.15 and a coefficient near 1.16, outside the range 0 to 1 that the filter needs.
    for (const float hz : { 10000.0f, 12000.0f, 13000.0f })
        for (const bool pade : { true, false })
        {
            FxOnePole f;
            f.setCutoff (hz, 22050.0f, pade);
            EXPECT_LE (f.cutoffHz, 0.45f * 22050.0f);
            EXPECT_GT (f.coef, 0.0f);
            EXPECT_LT (f.coef, 1.0f);
        }
}

//==============================================================================
TEST (CombEngine, RateDelayAndFeedbackMappings)
{
    // The inputs just inside 0 and 1 pin the ends of the range, 0.05 and 20 Hz. The middle gives
    // only about 3 Hz, so most of the control's travel covers slow rates.
    struct Case { float x, hz; };
    for (const auto& tc : { Case { 0.2f, 0.6935f }, Case { 0.5f, 3.047f }, Case { 1e-5f, 0.05002f }, Case { 0.999999f, 19.9999f } })
        EXPECT_NEAR (ZuRackFx_CombEngine::rateToHz (tc.x), tc.hz, 5e-4f) << tc.x;

    // The magnitudes fit 0.3 + 0.7 |v|^0.25, with |v| held to 1. The gain jumps across zero: 0
    // counts as positive and gives 0.3, while -0.0001 gives -(0.3 + 0.7 x 0.1) = -0.37. Values of
    // 1.9 and -1.9 stay at gains of 1 and -1.
    struct Fb { float v, g; };
    for (const auto& tc : { Fb { 0.0f, 0.3f }, Fb { -0.0001f, -0.37f }, Fb { 0.5f, 0.8886f }, Fb { 1.0f, 1.0f },
                            Fb { -1.0f, -1.0f }, Fb { 1.9f, 1.0f }, Fb { -1.9f, -1.0f } })
        EXPECT_NEAR (ZuRackFx_CombEngine::feedbackGain (tc.v), tc.g, 1e-4f) << tc.v;
}

/** With the LFO at (nearly) zero depth the comb is a fixed delay of 15 ms at delay 1; the
    second pass keeps the feedback's sign. */
TEST (CombEngine, EchoArrivesAfterTheBaseDelayWithTheFeedbackSign)
{
    for (const float fb : { 1.0f, -1.0f })
    {
        Unit<FxCombData, ZuRackFx_CombEngine> u;
        set (u.model, "fx_comb_depth", 0.0f);
        set (u.model, "fx_comb_delay", 1.0f);
        set (u.model, "fx_comb_mix", 1.0f);
        set (u.model, "fx_comb_fb", fb);
        FxUnitRig rig (48000.0, 256);
        rig.attach (*u.engine);

        // 200 ms of silence lets the start-up pass without putting anything into the delay line,
        // so the impulse that follows meets settled values.
        auto warm = juce::AudioBuffer<float> (2, 9600);
        warm.clear();
        rig.run (*u.engine, warm);

        auto b = impulseBuffer (4096);
        rig.run (*u.engine, b);

        const int expected = (int) (0.015 * 48000.0) - 1;  // written k - 1 writes before the read
        // The search starts at 100 to leave out whatever comes straight through at sample 0.
        const int first = peakIndex (b, 0, 100, 1200);
        EXPECT_NEAR (first, expected, 2);
        EXPECT_GT (b.getSample (0, first), 0.3f);
        // The second window opens 200 samples after the first echo, so that echo cannot be found
        // again. With expected at 719 the second pass is due at 2 x 719 + 1 = 1439, and its sign
        // must be that of the feedback.
        const int second = peakIndex (b, 0, first + 200, first + 1200);
        EXPECT_NEAR (second, 2 * expected + 1, 3);
        EXPECT_EQ (b.getSample (0, second) > 0.0f, fb > 0.0f);
        EXPECT_EQ (peakIndex (b, 1, 100, 1200), first);
    }
}

/** The LFO's peaks (phase 0.5 of the raised triangle) follow each other at the mapped rate:
    rate 0.2 gives 0.6935 Hz. The LFO row is left in the phase scratch block. */
TEST (CombEngine, LfoRunsAtTheMappedRate)
{
    Unit<FxCombData, ZuRackFx_CombEngine> u;
    set (u.model, "fx_comb_rate", 0.2f);
    set (u.model, "fx_comb_depth", 1.0f);
    FxUnitRig rig (48000.0, 256);
    rig.attach (*u.engine);

    std::vector<float> lfo;
    juce::AudioBuffer<float> b (2, 256);
    // 1500 blocks make 8 seconds. The scratch row is copied after each block because the next one
    // overwrites it.
    for (int k = 0; k < 48000 * 8 / 256; ++k)
    {
        b.clear();
        rig.run (*u.engine, b);
        for (int i = 0; i < 256; ++i)
            lfo.push_back (rig.scratch[1].getSample (0, i));
    }

    std::vector<int> peaks;
    // The first second is skipped. Comparing with >= on the left and > on the right counts a flat
    // top once, at its last sample.
    for (int i = 48000 + 1; i + 1 < (int) lfo.size(); ++i)
        if (lfo[(size_t) i] > 0.95f && lfo[(size_t) i] >= lfo[(size_t) i - 1] && lfo[(size_t) i] > lfo[(size_t) i + 1])
            peaks.push_back (i);
    // About 7 seconds at 0.6935 Hz hold four or five peaks. The assertion also protects the
    // division below, which needs at least two.
    ASSERT_GE (peaks.size(), 3u);
    // Averaging over all gaps spreads the one-sample rounding of the peak positions. The expected
    // period is 48000 / 0.6935, about 69214 samples.
    const double period = (double) (peaks.back() - peaks.front()) / (double) (peaks.size() - 1);
    EXPECT_NEAR (48000.0 / period, 0.6935, 0.002);
}

//==============================================================================
TEST (DualCombEngine, TimeRangesAndToneCoefficient)
{
    // baseTime returns seconds, hence the factor 1000. Both ranges start at 1 ms and rise slowly:
    // a control at 0.3 gives only 3.61 of 34.96 ms, or 23.92 of 299.69 ms.
    struct Case { float v; bool isLong; float ms; };
    for (const auto& tc : { Case { 0.0f, false, 1.0f }, Case { 1.0f, false, 34.96f }, Case { 0.0f, true, 1.0f },
                            Case { 1.0f, true, 299.69f }, Case { 0.3f, false, 3.61f }, Case { 0.3f, true, 23.92f } })
        EXPECT_NEAR (1000.0f * ZuRackFx_DualCombEngine::baseTime (tc.v, tc.isLong), tc.ms, 0.01f) << tc.v << " " << tc.isLong;

    // The five values fit 0.99 - 0.89 (value + offset), held between 0.01 and 0.9. A value of 0.5
    // gives 0.545 directly, 0 would give 0.99 and is held at 0.9, and 1 with offset 0.5 would give
    // -0.345 and is held at 0.01.
    struct Tone { float value, offset, g; };
    for (const auto& tc : { Tone { 0.0f, 0.0f, 0.9f }, Tone { 0.5f, 0.0f, 0.545f }, Tone { 1.0f, 0.0f, 0.1f },
                            Tone { 0.0f, -0.5f, 0.9f }, Tone { 1.0f, 0.5f, 0.01f } })
        EXPECT_NEAR (ZuRackFx_DualCombEngine::toneCoef (tc.value, tc.offset), tc.g, 1e-5f);
}

/** The smoothed unit times settle on the mapped value; a constant source pushes the time
    up by (1 - v) Tmax m^2, or, negative, down by v Tmax m^2 to the 1 ms floor. */
TEST (DualCombEngine, SmoothedTimesSettleOnTheMappedAndModulatedValues)
{
    struct Case { float delay; bool isLong; float source; float ms; };
    // The fourth case adds 0.7 x 35 x 0.25 = 6.125 ms to 3.61 ms. The fifth would take 0.3 x 35 =
    // 10.5 ms away from 3.61 ms, so it ends on the 1 ms floor.
    const Case cases[] { { 1.0f, false, 0.0f, 34.96f }, { 1.0f, true, 0.0f, 299.69f }, { 0.3f, false, 0.0f, 3.61f },
                         { 0.3f, false, 0.5f, 3.61f + 0.7f * 35.0f * 0.25f }, { 0.3f, false, -1.0f, 1.0f } };
    for (const auto& tc : cases)
    {
        Unit<FxDualCombData, ZuRackFx_DualCombEngine> u;
        set (u.model, "fx_dualcomb_delay1", tc.delay);
        set (u.model, "fx_dualcomb_delay1long", tc.isLong ? 1.0f : 0.0f);
        if (tc.source != 0.0f)
        {
            set (u.model, "fx_dualcomb_delay1_modsrc1", 1.0f);
            set (u.model, "fx_dualcomb_delay1_moddep1", 1.0f);
        }
        FxUnitRig rig (44100.0, 256);
        rig.attach (*u.engine);
        rig.setSource (1, tc.source);

        juce::AudioBuffer<float> b (2, 44100 * 3);
        b.clear();
        rig.run (*u.engine, b);
        EXPECT_NEAR (1000.0f * rig.scratch[2].getSample (0, 255), tc.ms, 0.01f) << tc.delay << " " << tc.source;
    }
}

TEST (DualCombEngine, FirstEchoComesAfterUnitOnesTime)
{
    Unit<FxDualCombData, ZuRackFx_DualCombEngine> u;
    // Unit 1 runs at its longest short-range time, about 1678 samples, and unit 2 at 1 ms. Three
    // seconds of silence let both times settle before the impulse.
    set (u.model, "fx_dualcomb_delay1", 1.0f);
    set (u.model, "fx_dualcomb_delay2", 0.0f);
    set (u.model, "fx_dualcomb_mix", 1.0f);
    FxUnitRig rig (48000.0, 256);
    rig.attach (*u.engine);

    juce::AudioBuffer<float> warm (2, 48000 * 3);
    warm.clear();
    rig.run (*u.engine, warm);

    auto b = impulseBuffer (4096);
    rig.run (*u.engine, b);
    EXPECT_NEAR (b.getSample (0, 0), 0.3f, 1e-4f);     // 0.3 of the input rides on the wet path
    // The loop value is written one sample later and read tapInt writes back.
    int arrival = 10;
    // This looks for the first sample above 0.01, not the largest, because later passes may
    // overlap. It starts at 10 to step over the direct sound, and when nothing arrives it stops at
    // 4096, which fails the check.
    while (arrival < 4096 && std::abs (b.getSample (0, arrival)) < 0.01f)
        ++arrival;
    EXPECT_NEAR (arrival, (int) (0.03496f * 48000.0f) + 1, 2);
}

/** Cross feedback: the right channel's comb runs 1.1 times longer and is fed from the left
    loop of the same sample; the left channel hears the right one through its all-pass unit. */
TEST (DualCombEngine, CrossFeedbackFeedsTheRightLoopFromTheLeftWithTheLongerTime)
{
    Unit<FxDualCombData, ZuRackFx_DualCombEngine> u;
    set (u.model, "fx_dualcomb_delay1", 1.0f);
    set (u.model, "fx_dualcomb_delay2", 0.0f);
    set (u.model, "fx_dualcomb_mix", 1.0f);
    set (u.model, "fx_dualcomb_xfb", 1.0f);
    FxUnitRig rig (48000.0, 256);
    rig.attach (*u.engine);

    juce::AudioBuffer<float> warm (2, 48000 * 3);
    warm.clear();
    rig.run (*u.engine, warm);

    auto b = impulseBuffer (8192);
    // Only the left channel keeps its impulse, so whatever appears on the right must have crossed
    // over.
    b.setSample (1, 0, 0.0f);
    rig.run (*u.engine, b);

    const auto arrival = [&b] (int c)
    {
        int i = 10;
        while (i < b.getNumSamples() && std::abs (b.getSample (c, i)) < 0.01f)
            ++i;
        return i;
    };
    // The right arrival is due at 1.1 x 1678, about 1845 samples. The left one follows roughly 49
    // samples later, so the left output must stay below 0.01 at 1678, where its own comb would
    // otherwise answer.
    EXPECT_NEAR (arrival (1), (int) (1.1f * 0.03496f * 48000.0f), 2);
    // The right all-pass node crosses into the left unit 2 (1 ms, not scaled on the left).
    EXPECT_NEAR (arrival (0), arrival (1) + (int) (0.001f * 48000.0f) + 1, 2);
}

//==============================================================================
TEST (ChorusEngine, RateMapping)
{
    struct Case { float x, hz; };
    for (const auto& tc : { Case { 0.1f, 0.35577f }, Case { 1e-8f, 0.31f }, Case { 0.9999999f, 2.797f } })
        EXPECT_NEAR (ZuRackFx_ChorusEngine::rateToHz (tc.x), tc.hz, 5e-4f) << tc.x;
}

/** The sweep width glides up from 0 after prepare and settles at 0.99 x 384 samples at full
    depth, 0.1 x 384 at depth 0. */
TEST (ChorusEngine, SweepWidthSettles)
{
    struct Case { float depth, width; };
    for (const auto& tc : { Case { 1.0f, 380.2f }, Case { 0.0f, 38.4f } })
    {
        Unit<FxChorusData, ZuRackFx_ChorusEngine> u;
        set (u.model, "fx_chorus_depth", tc.depth);
        FxUnitRig rig (44100.0, 256);
        rig.attach (*u.engine);

        // 40 blocks are about 232 ms, during which the width must have left 0 but still be under
        // 60 percent of its target: below about 228 at full depth and 23 at depth 0. The longer
        // run continues on the same engine without attaching again, so the glide carries on.
        juce::AudioBuffer<float> b (2, 256 * 40);
        b.clear();
        rig.run (*u.engine, b);
        const float early = rig.scratch[2].getSample (0, 255);
        EXPECT_GT (early, 0.0f);
        EXPECT_LT (early, tc.width * 0.6f);

        juce::AudioBuffer<float> longer (2, 44100 * 3);
        longer.clear();
        rig.run (*u.engine, longer);
        EXPECT_NEAR (rig.scratch[2].getSample (0, 255), tc.width, 0.1f);
    }
}

/** At depth 0 the sweep is 38.4 samples, so the near voices (800 samples) and the far voices
    (1200 samples) answer an impulse in two separate windows, at every rate; at low rates the
    ring grows to hold the far read instead of wrapping or clipping it into newer samples. */
TEST (ChorusEngine, VoicesAnswerAt800And1200SamplesAtEveryRate)
{
    for (const double rate : { 8000.0, 11025.0, 44100.0, 96000.0 })
    {
        Unit<FxChorusData, ZuRackFx_ChorusEngine> u;
        set (u.model, "fx_chorus_mix", 1.0f);
        set (u.model, "fx_chorus_depth", 0.0f);
        FxUnitRig rig (rate, 256);
        rig.attach (*u.engine);

        // Three seconds, counted at the current rate, let the sweep width settle, since it starts
        // from 0 after attaching.
        juce::AudioBuffer<float> warm (2, (int) rate * 3);
        warm.clear();
        rig.run (*u.engine, warm);

        auto b = impulseBuffer (4096);
        rig.run (*u.engine, b);

        for (int c = 0; c < 2; ++c)
        {
            double early = 0.0, near = 0.0, far = 0.0, late = 0.0;
            // Sample 0 holds the dry impulse and is left out. Energy is summed over 760 to 840 for
            // the near voices and 1160 to 1240 for the far ones. The samples between these
            // windows, and from 1241 to 1400, are not judged. Energy in early would mean a read
            // had landed on samples that are too new.
            for (int i = 1; i < 4096; ++i)
            {
                const double e = (double) b.getSample (c, i) * b.getSample (c, i);
                if (i < 800 - 40)
                    early += e;
                else if (i <= 800 + 40)
                    near += e;
                else if (i >= 1200 - 40 && i <= 1200 + 40)
                    far += e;
                else if (i > 1400)
                    late += e;
            }
            EXPECT_LT (early, 1e-12) << rate;
            EXPECT_GT (near, 0.05) << rate;
            EXPECT_GT (far, 0.05) << rate;
            EXPECT_LT (late, 0.01 * (near + far)) << rate;
        }
        EXPECT_NEAR (b.getSample (0, 0), 0.707f, 0.001f);   // mix 1 keeps the dry path at 0.707
    }
}

TEST (ChorusEngine, MonoInputComesOutDecorrelatedAndCrossMixRuns)
{
    for (const float fb : { 0.0f, 1.0f })
    {
        Unit<FxChorusData, ZuRackFx_ChorusEngine> u;
        set (u.model, "fx_chorus_mix", 1.0f);
        set (u.model, "fx_chorus_fb", fb);
        FxUnitRig rig (44100.0, 256);
        rig.attach (*u.engine);
        auto b = sineBuffer (440.0, 44100.0, 44100 * 2);
        rig.run (*u.engine, b);

        // Only the second half of the two seconds is compared, after the voices have started. The
        // mean channel difference must exceed 0.01 both without feedback and at full feedback.
        double diff = 0.0;
        for (int i = 44100; i < 88200; ++i)
            diff += std::abs (b.getSample (0, i) - b.getSample (1, i));
        EXPECT_GT (diff / 44100.0, 0.01) << fb;
        EXPECT_TRUE (finiteAndBounded (b, 3.0f));
    }
}

//==============================================================================
TEST (FlangerEngine, RateAndFeedbackMappings)
{
    struct Case { float m, hz; };
    for (const auto& tc : { Case { 1e-5f, 0.05f }, Case { 0.999999f, 19.9999f }, Case { 0.5f, 1.6697f } })
        EXPECT_NEAR (ZuRackFx_FlangerEngine::rateToHz (tc.m), tc.hz, 1e-3f) << tc.m;

    struct Fb { float v, g; };
    // The magnitudes fit 0.1 + 0.85 |v|^0.7, with the sign taken from v and zero counted as
    // positive. The ends reach 0.95, below 1, so repeats lose level on every pass.
    for (const auto& tc : { Fb { 0.0f, 0.1f }, Fb { 1e-7f, 0.1f }, Fb { -1e-7f, -0.1f }, Fb { 0.9999999f, 0.95f },
                            Fb { -0.9999999f, -0.95f }, Fb { 0.5f, 0.1f + 0.85f * std::pow (0.5f, 0.7f) } })
        EXPECT_NEAR (ZuRackFx_FlangerEngine::feedbackGain (tc.v), tc.g, 1e-4f) << tc.v;
}

/** At depth 0 the sweep stays within 16 samples, so the echo lands 20 .. 36 samples behind
    the base delay of 0.0017 fs: the sweep keeps its sample count while the base delay scales. */
TEST (FlangerEngine, EchoLandsOnTheBaseDelayPlusTheSweepAtEveryRate)
{
    for (const double rate : { 22050.0, 48000.0, 96000.0 })
    {
        Unit<FxFlangerData, ZuRackFx_FlangerEngine> u;
        set (u.model, "fx_flanger_depth", 0.0f);
        set (u.model, "fx_flanger_delay", 1.0f);
        set (u.model, "fx_flanger_mix", 1.0f);
        set (u.model, "fx_flanger_fb", 0.0f);
        FxUnitRig rig (rate, 256);
        rig.attach (*u.engine);

        juce::AudioBuffer<float> warm (2, (int) rate / 2);
        warm.clear();
        rig.run (*u.engine, warm);

        auto b = impulseBuffer (2048);
        rig.run (*u.engine, b);

        // At 48000 Hz the base is 81.6 samples, so the echo may lie between 99 and 118 once the
        // rounding margins are added. The search starts at 1 to pass over the dry sample.
        const float base = (float) rate * 0.0017f;
        for (int c = 0; c < 2; ++c)
        {
            const int echo = peakIndex (b, c, 1, 1024);
            EXPECT_GE (echo, (int) (20.0f + base) - 2) << rate;
            EXPECT_LE (echo, (int) (36.0f + base) + 1) << rate;
        }
        EXPECT_NEAR (b.getSample (0, 0), 1e-7f, 1e-6f);     // mix 1 leaves almost no dry
    }
}

TEST (FlangerEngine, InvertSwitchIsStoredAndSaved)
{
    Unit<FxFlangerData, ZuRackFx_FlangerEngine> u;
    EXPECT_TRUE (u.model.invert);   // catalogue default 1
    set (u.model, "fx_flanger_inv", 0.0f);
    set (u.model, "fx_flanger_fb", -0.25f);
    // The tree is refreshed only by this call, so it must come after the changes and before the
    // reads. The power state is deliberately expected to be absent from it.
    u.model.updateVtState();
    EXPECT_FALSE ((bool) u.model.unitTree.getProperty ("fx_flanger_inv"));
    EXPECT_FLOAT_EQ ((float) (double) u.model.unitTree.getProperty ("fx_flanger_fb"), -0.25f);
    EXPECT_FALSE (u.model.unitTree.hasProperty ("fx_flanger_onoff"));
}
} // namespace
} // namespace vantor::test

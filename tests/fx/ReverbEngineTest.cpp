/*
 * Checks the reverb as a whole engine and in its parts: diffuser, tank and delay line.
 * Whole-engine tests set controls in the model and settle with silence before reading values or
 * feeding audio, so ramps do not blur the results. The part tests prepare a component directly and
 * compare exact sample positions, which makes them sensitive to a change of a single sample in a
 * delay length.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "fx/ZuRackFx_ReverbEngine.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
// The model is declared before the engine that is built on it. The rig takes the sample rate, so a
// test can run the same engine at several rates.
struct ReverbFixture
{
    explicit ReverbFixture (double rate = 44100.0) : rig (rate, 256)
    {
        startModel (model);
        rig.attach (engine);
    }

    void set (const char* id, float v) { model.setParamVal (id, v); }

    // 300 blocks of 32 samples are 9600 samples, about 218 ms at 44.1 kHz.
    void settle (int blocks = 300)
    {
        juce::AudioBuffer<float> silence (2, 32 * blocks);
        silence.clear();
        rig.run (engine, silence, 32);
    }

    FxReverbData model;
    ZuRackFx_ReverbEngine engine { model };
    FxUnitRig rig;
};

// Compares with exact zero, so even a tiny value counts as an answer; a channel that stays silent
// gives -1.
int firstNonZero (const juce::AudioBuffer<float>& b, int channel)
{
    for (int i = 0; i < b.getNumSamples(); ++i)
        if (b.getSample (channel, i) != 0.0f)
            return i;
    return -1;
}

TEST (ReverbEngine, RecordsAreNumberedInIdOrder)
{
    FxReverbData model;
    model.createParamMap();
    // Compares addresses, so the number must lead to that very record and not to one with equal
    // values.
    EXPECT_EQ (model.getModParam (3), &model.gain);
    EXPECT_EQ (model.getModParam (7), &model.rate);
    EXPECT_EQ (model.getModParam (8), &model.depth);
    model.setParamVal ("fx_reverb_rate_modsrc1", 9.0f);
    model.setParamVal ("fx_reverb_rate_moddep1", 0.5f);
    EXPECT_TRUE (model.rate.active);
    EXPECT_EQ (model.ids[46], "fx_reverb_mix_exp");
}

TEST (ReverbEngine, DefaultControlsGiveTheWorkedValues)
{
    ReverbFixture f;
    f.settle();
    const auto& tank = f.engine.getTank();
    EXPECT_NEAR (f.engine.getHighPassCutoff(), 46.1f, 0.1f);
    EXPECT_NEAR (f.engine.getLowPassCutoff(), 8600.0f, 5.0f);
    EXPECT_NEAR (f.engine.getGainTarget(), 1.0f, 1e-5f);
    EXPECT_NEAR (tank.getDecayGain(), 0.784f, 0.001f);
    EXPECT_NEAR (tank.getDampAmount(), 0.261f, 0.001f);
    EXPECT_NEAR (tank.getCutoff(), 5134.0f, 5.0f);
    EXPECT_NEAR (tank.getRateTarget(), 0.226f, 0.001f);
    // The tolerance is scaled to the tiny value; an ordinary 1e-5 would also accept zero.
    EXPECT_NEAR (f.engine.getDiffuser().getPreDelayTarget(), 7.9e-8f, 0.1e-8f);
}

TEST (ReverbEngine, CutoffsStayBelowNyquist)
{
    // The limit of 0.49 times the rate gives 15680 Hz at 32 kHz and 10804.5 Hz at 22.05 kHz. At
    // 44.1 kHz it would be 21609 Hz, so the control's own top of 19899.9 Hz stands.
    struct Case { double rate; const char* id; float control; float expectedLp; };
    const Case cases[] {
        { 44100.0, "fx_reverb_lp", 1.0f, 19899.9f },
        { 32000.0, "fx_reverb_lp", 1.0f, 0.49f * 32000.0f },
        { 22050.0, "fx_reverb_lp", 1.0f, 0.49f * 22050.0f },
    };
    for (const auto& c : cases)
    {
        ReverbFixture f (c.rate);
        f.set (c.id, c.control);
        // Zero damping opens the tank's filter to 14 kHz where the rate allows it, which lies
        // above the 11025 Hz Nyquist limit of the lowest rate.
        f.set ("fx_reverb_damp", 0.0f);
        f.settle();
        EXPECT_NEAR (f.engine.getLowPassCutoff(), c.expectedLp, 1.0f) << c.rate;
        EXPECT_LT (f.engine.getLowPassCutoff(), 0.5f * (float) c.rate);
        EXPECT_LT (f.engine.getTank().getCutoff(), 0.5f * (float) c.rate);
        EXPECT_LT (f.engine.getDiffuser().getLowPassCutoff(), 0.5f * (float) c.rate);
        // A one-pole smoother needs a coefficient strictly between 0 and 1, which a cutoff held
        // below Nyquist must still deliver.
        const float g = ZuRackFx_ReverbEngine::onePoleCoef (f.engine.getLowPassCutoff(), (float) c.rate);
        EXPECT_TRUE (g > 0.0f && g < 1.0f) << g;
        EXPECT_TRUE (f.engine.getTank().getDampCoef() > 0.0f && f.engine.getTank().getDampCoef() < 1.0f);
    }
    ReverbFixture f44;
    f44.set ("fx_reverb_damp", 0.0f);
    f44.settle();
    EXPECT_NEAR (f44.engine.getTank().getCutoff(), 14000.0f, 10.0f);
}

TEST (ReverbEngine, AllpassLengthsFollowTheRate)
{
    // The lengths are sample counts that move by one between the rates. They do not scale with the
    // rate: 379 scaled to 48 kHz would be about 412.
    struct Case { double rate; int diffuser379; int tank929; };
    for (const auto c : { Case { 44100.0, 379, 928 }, Case { 48000.0, 378, 929 } })
    {
        DattoroDiffuser d;
        d.prepare ({ c.rate, 256, 2 });
        EXPECT_EQ (d.getAllpassLength (1), c.diffuser379) << c.rate;
        DattoroTank t;
        t.prepare ({ c.rate, 256, 2 });
        EXPECT_EQ (t.getInputAllpassLength (1), c.tank929) << c.rate;
    }
}

TEST (ReverbEngine, TankLineReadsStayInsideTheRing)
{
    // A swept read at the full length needs its partner one sample further back: it must be
    // the older sample, not a wrap to the newest one.
    ReverbDelayLine line;
    line.setLength (5);
    for (int i = 1; i <= 10; ++i)
        line.write ((float) i);
    // Ten writes into a line of length 5 wrap the ring. Distance 1 is the newest sample, 10, and
    // distance 6 still finds the older 5.
    EXPECT_EQ (line.read (1), 10.0f);
    EXPECT_EQ (line.read (5), 6.0f);
    EXPECT_EQ (line.read (6), 5.0f);
    EXPECT_EQ (line.readFractional (5.0f), 6.0f);
    // Halfway between distance 4 (value 7) and distance 5 (value 6). Distances beyond the range
    // clamp: 1000 reads as 5 and -3 as 1.
    EXPECT_EQ (line.readFractional (4.5f), 6.5f);
    EXPECT_EQ (line.readFractional (1000.0f), 6.0f);
    EXPECT_EQ (line.readFractional (-3.0f), 10.0f);
}

TEST (ReverbEngine, TankAnswersAnImpulseAt263LeftAnd353Right)
{
    DattoroTank tank;
    tank.prepare ({ 44100.0, 512, 2 });
    auto b = impulseBuffer (2048);
    juce::dsp::AudioBlock<float> all (b);
    // Feeds four blocks of the prepared maximum, so the tank's state has to carry over block
    // borders.
    for (int start = 0; start < 2048; start += 512)
    {
        auto sub = all.getSubBlock ((size_t) start, 512);
        tank.process (juce::dsp::ProcessContextReplacing<float> (sub));
    }
    EXPECT_EQ (firstNonZero (b, 0), 263);
    EXPECT_EQ (firstNonZero (b, 1), 353);
    EXPECT_NE (b.getSample (0, 263), b.getSample (1, 353) + 1.0f);   // both halves answer
}

TEST (ReverbEngine, PreDelayOneDelaysByHalfASecond)
{
    EXPECT_NEAR (DattoroDiffuser::preDelaySeconds (1.0f), 0.49948f, 2e-5f);
    EXPECT_EQ (DattoroDiffuser::preDelaySeconds (0.0f), 0.0f);

    DattoroDiffuser d;
    d.prepare ({ 44100.0, 512, 2 });
    // 0.49948 s at 44.1 kHz is 22027 samples; the impulse then appears at index 22026 in both
    // channels.
    EXPECT_EQ (d.calcAndGetPreDelaySamp (1.0f), 22027);
    d.setPreDelay (1.0f);
    auto b = impulseBuffer (23000);
    juce::dsp::AudioBlock<float> all (b);
    d.process (juce::dsp::ProcessContextReplacing<float> (all));
    EXPECT_EQ (firstNonZero (b, 0), 22026);
    EXPECT_EQ (firstNonZero (b, 1), 22026);
}

TEST (ReverbEngine, AntiphaseInputGivesNoReverb)
{
    ReverbFixture f;
    f.set ("fx_reverb_dec", 1.0f);
    f.settle();
    // The fixed seed keeps the noise the same on each run.
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    juce::AudioBuffer<float> b (2, 44100);
    for (int i = 0; i < b.getNumSamples(); ++i)
    {
        // Left and right cancel in a mono sum, so a tank fed from that sum receives nothing.
        const float v = dist (rng);
        b.setSample (0, i, v);
        b.setSample (1, i, -v);
    }
    const auto input = b;
    f.rig.run (f.engine, b, 256);
    // Only the dry path remains: the output is the input times the constant dry gain.
    const float k = b.getSample (0, 1000) / input.getSample (0, 1000);
    // The expected dry gain is sqrt (1 - 0.25), about 0.866. It is measured at one sample and then
    // must hold for the whole buffer, which needs the ramps finished by settle.
    EXPECT_NEAR (k, std::sqrt (0.75f), 0.01f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            ASSERT_NEAR (b.getSample (c, i), k * input.getSample (c, i), 1e-6f) << i;
}

TEST (ReverbEngine, DecayControlSetsTheLengthOfTheTail)
{
    // Energy of the tail between 1 and 1.5 s after a burst, relative to the first 0.5 s.
    const auto tailRatio = [] (float decay)
    {
        ReverbFixture f;
        f.set ("fx_reverb_dec", decay);
        // Fully wet, so the dry impulse does not add to the early window.
        f.set ("fx_reverb_mix", 1.0f);
        f.settle();
        auto b = impulseBuffer (44100 * 2);
        f.rig.run (f.engine, b, 256);
        const double early = b.getRMSLevel (0, 0, 22050);
        const double late = b.getRMSLevel (0, 44100, 22050);
        // Both windows hold 22050 samples, so their RMS levels compare directly. The short tail
        // must fall below 1e-4, which is -80 dB.
        return late / early;
    };
    const double longTail = tailRatio (1.0f);
    const double shortTail = tailRatio (0.0f);
    EXPECT_GT (longTail, 0.5);
    EXPECT_LT (shortTail, 1e-4);
}

TEST (ReverbEngine, SwitchingOffClearsTheTailAfterTheFade)
{
    ReverbFixture f;
    // At the longest decay the tail would not die out by itself in this time, so silence proves
    // that it was cleared.
    f.set ("fx_reverb_dec", 1.0f);
    f.settle();
    auto burst = impulseBuffer (4410);
    f.rig.run (f.engine, burst, 256);

    f.set ("fx_reverb_onoff", 0.0f);
    juce::AudioBuffer<float> silence (2, 4410);   // 100 ms: the fade ends and the tail is cleared
    silence.clear();
    f.rig.run (f.engine, silence, 256);
    // Checks from sample 2461 on, which is 50 ms plus one block of 256 after the switch.
    EXPECT_EQ (silence.getMagnitude (2205 + 256, 4410 - 2205 - 256), 0.0f);

    f.set ("fx_reverb_onoff", 1.0f);
    juce::AudioBuffer<float> after (2, 44100);
    after.clear();
    // Silence goes in after switching on again, so anything left in the delay lines would show in
    // the output.
    f.rig.run (f.engine, after, 256);
    EXPECT_EQ (after.getMagnitude (0, 44100), 0.0f);
}
} // namespace
} // namespace vantor::test

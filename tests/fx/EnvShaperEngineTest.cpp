/*
 * Checks the envelope shaper against numbers: its gain at the defaults, its coefficients at the
 * ends of attack and sustain, the lift on onsets and tails, and the dry path at mix zero. Each
 * test builds an EnvFixture, sets the controls it needs and runs silence through settle() before
 * it measures, because the controls need time to reach their targets. Signals are processed in
 * place, so a test that compares with the input keeps a copy first.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "fx/ZuRackFx_EnvShaperEngine.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
namespace
{
struct EnvFixture
{
    explicit EnvFixture (double rate = 44100.0) : rig (rate, 256)
    {
        startModel (model);
        rig.attach (engine);
    }

    void set (const char* id, float v) { model.setParamVal (id, v); }

    // At 44.1 kHz the default 200 blocks of 32 samples last about 145 ms.
    void settle (int blocks = 200)
    {
        juce::AudioBuffer<float> silence (2, 32 * blocks);
        silence.clear();
        rig.run (engine, silence, 32);
    }

    // Has to be declared before the engine, whose initialiser uses it.
    FxEnvShaperData model;
    ZuRackFx_EnvShaperEngine engine { model };
    FxUnitRig rig;
};

TEST (EnvShaperEngine, DefaultsMultiplyByOnePointOne)
{
    EnvFixture f;
    f.settle (10);   // the wet gain glides from 0.5 to the mix of 1 within 1 ms
    auto buffer = sineBuffer (100.0, 44100.0, 44100, 0.7f);
    const auto input = buffer;
    f.rig.run (f.engine, buffer, 256);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); i += 7)
            ASSERT_NEAR (buffer.getSample (c, i), 1.1f * input.getSample (c, i), 1e-6f) << i;
}

TEST (EnvShaperEngine, CoefficientsAtTheEndsOfAttackAndSustain)
{
    // A negative value marks a coefficient that the case does not check.
    struct Case { const char* id; float control; float a1, a2, r3, r4; };
    const float na = 0.03162277f, nr = 0.99996835f;
    const Case cases[] {
        { "fx_envshaper_atk", 1.0f, na, 0.0001f, -1, -1 },
        { "fx_envshaper_atk", 0.0f, 0.000106f, na, -1, -1 },
        { "fx_envshaper_sus", 1.0f, -1, -1, nr, 0.999292f },
        { "fx_envshaper_sus", 0.0f, -1, -1, 0.999335f, nr },
    };
    for (const auto& c : cases)
    {
        EnvFixture f;
        f.set (c.id, c.control);
        f.settle();
        const auto& e = f.engine;
        if (c.a1 >= 0) { EXPECT_NEAR (e.getA1(), c.a1, c.a1 * 0.01f) << c.id << c.control;
                         EXPECT_NEAR (e.getA2(), c.a2, c.a2 * 0.01f) << c.id << c.control; }
        // These coefficients lie so close to 1 that a relative tolerance would hide errors: nr and
        // 0.999292 differ by less than 0.0007, while 1 % would allow about 0.01.
        if (c.r3 >= 0) { EXPECT_NEAR (e.getR3(), c.r3, 2e-6f) << c.id << c.control;
                         EXPECT_NEAR (e.getR4(), c.r4, 2e-6f) << c.id << c.control; }
    }
}

TEST (EnvShaperEngine, AttackOneLiftsTheOnsetUntilTheSlowFollowerCatchesUp)
{
    EnvFixture f;
    f.set ("fx_envshaper_atk", 1.0f);
    f.settle();
    // A step to 0.5 on both channels (detector level 1): F1 follows within 31 samples, F2
    // takes 10 000, so the onset is lifted by about 1 + G and the held level is not.
    juce::AudioBuffer<float> buffer (2, 88200);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, buffer.getNumSamples());
    f.rig.run (f.engine, buffer, 256);
    const float onset = buffer.getMagnitude (0, 0, 441);          // first 10 ms
    const float late = buffer.getMagnitude (0, 83790, 4410);      // after 1.9 s
    // Dividing by 1.1 * 0.5 = 0.55 takes out the default gain and the input level, so the onset
    // must peak above 0.88 and the held level stay between 0.495 and 0.605.
    EXPECT_GT (onset / (1.1f * 0.5f), 1.6f);
    EXPECT_NEAR (late / (1.1f * 0.5f), 1.0f, 0.1f);
}

TEST (EnvShaperEngine, SustainOneLiftsTheTail)
{
    // A note that stops: with sustain 1 the decaying tail carries F3 - F4 > 0 on top.
    struct Case { float sustain; bool lifted; };
    for (const auto c : { Case { 1.0f, true }, Case { 0.0f, false } })
    {
        EnvFixture f;
        f.set ("fx_envshaper_sus", c.sustain);
        f.settle();
        juce::AudioBuffer<float> b (2, 44100);
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            // 0.3 s of tone, then an exponential decay with a 50 ms time constant.
            const double env = i < 13230 ? 1.0 : std::exp (-(i - 13230) / 2205.0);
            const float v = (float) (0.4 * env * std::sin (2.0 * juce::MathConstants<double>::pi * 300.0 * i / 44100.0));
            b.setSample (0, i, v);
            b.setSample (1, i, v);
        }
        const auto input = b;
        f.rig.run (f.engine, b, 256);
        // The window starts at 0.4 s, two time constants after the tone stops, where the envelope
        // has fallen to exp(-2), about 0.135, and lasts 50 ms.
        const double gainInTail = b.getMagnitude (0, 17640, 2205) / (1.1 * input.getMagnitude (0, 17640, 2205));
        if (c.lifted)
            EXPECT_GT (gainInTail, 1.1) << c.sustain;
        else
            EXPECT_LT (gainInTail, 0.95) << c.sustain;
    }
}

TEST (EnvShaperEngine, MixZeroIsPracticallyDry)
{
    EnvFixture f;
    f.set ("fx_envshaper_mix", 0.0f);
    // Full attack makes the wet signal differ from the input at the onset, so a wet share left at
    // mix 0 would show.
    f.set ("fx_envshaper_atk", 1.0f);
    f.settle();
    auto buffer = sineBuffer (200.0, 44100.0, 4410, 0.5f);
    const auto input = buffer;
    f.rig.run (f.engine, buffer, 256);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_NEAR (buffer.getSample (0, i), input.getSample (0, i), 1e-5f);
}
} // namespace
} // namespace vantor::test

/*
 * Checks the noise generator by rendering blocks of 1024 samples at 48 kHz and looking at the
 * samples themselves. Each test builds a fresh rig, sets level, pan or modulation slots in its
 * globals, renders, then reads the output block. Tests that compare two rigs count on both
 * starting from the same seed and drawing equally many random numbers. The rest compare peaks, the
 * mean or a bound with the gain expected from level and pan.
 */
#include "synth/Vantor_Synth_NoiseGen.h"

#include "dsp/VantorTables.h"
#include "model/SynthGlobalData.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
struct NoiseRig
{
    static constexpr int n = 1024;

    NoiseRig()
    {
        out = make (outMem, 2);
        work = make (workMem, 4);
        modA = make (modAMem, 16);
        // One value per constant source rather than a signal: source 4 is set through sample 3
        // below, source 2 through sample 1.
        modB = juce::dsp::AudioBlock<float> (modBMem, 1, 7);
        modB.clear();
        noise.prepare ({ 48000.0, (juce::uint32) n, 2 });
        // The same seed in every rig makes two rigs comparable sample by sample.
        noise.setSeed (42);
    }

    // Allocates into mem, which must outlive the returned block because the block is only a view.
    // Heap memory starts undefined, hence the clear.
    juce::dsp::AudioBlock<float> make (juce::HeapBlock<char>& mem, size_t channels)
    {
        juce::dsp::AudioBlock<float> b (mem, channels, (size_t) n, 16);
        b.clear();
        return b;
    }

    void render()
    {
        // A sample the generator leaves unwritten stays at 123 and fails the checks for silence,
        // equality or bounds.
        out.fill (123.0f);
        noise.processBlk (out, modA, modB, work, g, 0, n);
    }

    // The signed maximum, not the absolute one: above 0 means sound, and a silent block gives
    // exactly 0.
    float peak (int channel) const
    {
        return juce::FloatVectorOperations::findMaximum (out.getChannelPointer ((size_t) channel), n) ;
    }

    SynthGlobalData g;
    Vantor_Synth_NoiseGen noise;
    juce::HeapBlock<char> outMem, workMem, modAMem, modBMem;
    juce::dsp::AudioBlock<float> out, work, modA, modB;
};
} // namespace

TEST (Vantor_Synth_NoiseGen, LevelZeroIsExactSilenceAndDrawsNoRandomNumbers)
{
    NoiseRig quietFirst, direct;
    quietFirst.g.synth_mixer_noise.value = 0.0f;
    quietFirst.render();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < NoiseRig::n; ++i)
            ASSERT_EQ (quietFirst.out.getSample (c, i), 0.0f);

    // The generator has not moved on: the next loud block equals a fresh one's first.
    quietFirst.g.synth_mixer_noise.value = 1.0f;
    direct.g.synth_mixer_noise.value = 1.0f;
    quietFirst.render();
    direct.render();
    for (int i = 0; i < NoiseRig::n; ++i)
        ASSERT_EQ (quietFirst.out.getSample (0, i), direct.out.getSample (0, i));
}

// A steady level decides on silence from its one gain; a level with a slot that adds 0 takes
// the per-sample curve. Both must give the same bits, also right at the silence level.
TEST (Vantor_Synth_NoiseGen, SteadyLevelMeetsTheSilenceLevelAsItsCurveDoes)
{
    // The lowest level whose gain reaches the silence level (0.001).
    juce::SharedResourcePointer<VantorTables> tables;
    // The expected gain, 0.35 x level^1.65, reaches 0.001 at a level of about 0.029.
    const auto gainOf = [&] (float v) { return 0.35f * tables->table[VantorTables::pow165] (v); };
    float lo = 0.0f, hi = 1.0f;
    // Bisects until lo and hi are neighbouring floats, keeping the gain below 0.001 at lo and at
    // or above it at hi. This needs a curve that rises with the level.
    while (std::nextafter (lo, hi) < hi)
    {
        const float mid = lo + 0.5f * (hi - lo);
        (gainOf (mid) >= 0.001f ? hi : lo) = mid;
    }
    ASSERT_TRUE (gainOf (hi) >= 0.001f && gainOf (std::nextafter (hi, 0.0f)) < 0.001f);

    // Compares bits because == would take -0.0 and 0.0 as equal.
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    for (const float level : { 0.0f, std::nextafter (hi, 0.0f), hi, std::nextafter (hi, 1.0f), 0.5f })
    {
        NoiseRig steady, curve;
        steady.g.synth_mixer_noise.value = level;
        curve.g.synth_mixer_noise.value = level;
        auto& slot = curve.g.synth_mixer_noise;
        slot.modsrc[0] = 4;             // velocity, held at 0 in the rig
        slot.moddep[0] = 0.7f;
        slot.modActive = true;
        slot.modState = 1;

        // At audible levels the second block matches only if both paths drew equally many random
        // numbers in the first.
        for (int block = 0; block < 2; ++block)
        {
            steady.render();
            curve.render();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < NoiseRig::n; ++i)
                    ASSERT_EQ (bitsOf (steady.out.getSample (c, i)), bitsOf (curve.out.getSample (c, i)))
                        << level << " block " << block << " channel " << c << " sample " << i;
        }
        EXPECT_EQ (steady.peak (0) > 0.0f, level >= hi) << level;
    }
}

TEST (Vantor_Synth_NoiseGen, LevelAndPanSetTheGainOfEachSide)
{
    struct Case { float level, pan; double leftPeak, rightPeak; };
    // Sample peak 0.95 times output scale 0.35, so 0.3325. At level 0.5 and centre pan: 0.3325 x
    // 0.319 x 0.707, about 0.075 per side.
    const double full = 0.95 * 0.35;
    const Case cases[] = {
        { 1.0f, 0.5f, full * std::sqrt (0.5), full * std::sqrt (0.5) },   // about 0.235
        { 1.0f, 0.000001f, full, 0.0 },
        { 1.0f, 0.999999f, 0.0, full },
        { 0.5f, 0.5f, full * std::pow (0.5, 1.65) * std::sqrt (0.5), full * std::pow (0.5, 1.65) * std::sqrt (0.5) },
    };

    for (const auto& c : cases)
    {
        NoiseRig rig;
        rig.g.synth_mixer_noise.value = c.level;
        rig.g.synth_mixer_noisepan.value = c.pan;
        double peakL = 0.0, peakR = 0.0, sum = 0.0;
        // Random samples come close to their limit only over many draws, here 20480.
        for (int b = 0; b < 20; ++b)
        {
            rig.render();
            for (int i = 0; i < NoiseRig::n; ++i)
            {
                peakL = std::max (peakL, (double) std::abs (rig.out.getSample (0, i)));
                peakR = std::max (peakR, (double) std::abs (rig.out.getSample (1, i)));
                sum += rig.out.getSample (0, i);
            }
        }
        EXPECT_NEAR (peakL, c.leftPeak, 0.01 + c.leftPeak * 0.01) << c.level << " " << c.pan;
        EXPECT_NEAR (peakR, c.rightPeak, 0.01 + c.rightPeak * 0.01) << c.level << " " << c.pan;
        EXPECT_NEAR (sum / (20.0 * NoiseRig::n), 0.0, 0.01);   // centred white noise
    }
}

TEST (Vantor_Synth_NoiseGen, ModulatedLevelFollowsItsSource)
{
    // Level 0 raised to full by the velocity source (constant 1, depth 1 on the curve).
    NoiseRig rig;
    auto& level = rig.g.synth_mixer_noise;
    level.value = 0.0f;
    level.modsrc[0] = 4;
    level.moddep[0] = 1.0f;
    level.modActive = true;
    level.modState = 1;
    rig.modB.setSample (0, 3, 1.0f);
    rig.render();
    EXPECT_GT (rig.peak (0), 0.2f);

    rig.modB.setSample (0, 3, 0.0f);   // the source drops: silence again
    rig.render();
    // Exact zero also rules out a fade from the previous block's level.
    EXPECT_EQ (rig.peak (0), 0.0f);
}

TEST (Vantor_Synth_NoiseGen, ExtremeModulationStaysBounded)
{
    NoiseRig rig;
    rig.modA.fill (1.0e6f);
    for (auto* p : { &rig.g.synth_mixer_noise, &rig.g.synth_mixer_noisepan })
    {
        p->value = 1.0f;
        p->modsrc[0] = 8;
        p->moddep[0] = 1.0f;
        p->modsrc[1] = 2;
        p->moddep[1] = -1.0f;
        p->modActive = true;
        p->modState = 3;
    }
    // Times the depth of -1 this gives +1e6, so both slots push the same way.
    rig.modB.setSample (0, 1, -1.0e6f);

    rig.render();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < NoiseRig::n; ++i)
            ASSERT_LE (std::abs (rig.out.getSample (c, i)), 0.95f * 0.35f + 1e-6f);

    // A block shorter than asked, and a start past the end, are handled quietly.
    auto shortOut = rig.out.getSubBlock (0, 10);
    // Samples 5 to 104 are asked for, but the block ends at 9.
    rig.noise.processBlk (shortOut, rig.modA, rig.modB, rig.work, rig.g, 5, 100);
    rig.noise.processBlk (shortOut, rig.modA, rig.modB, rig.work, rig.g, 50, 100);
}

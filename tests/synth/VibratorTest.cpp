#include "synth/Vibrator.h"

#include "model/SynthGlobalData.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** One vibrato lane at 48 kHz with a constant LFO, applied to increments of 0.01. */
struct VibratoRig
{
    static constexpr int n = 480;   // 10 ms blocks

    VibratoRig()
    {
        inc = make (incMem, 1);
        ratio = make (ratioMem, 1);
        lfo = make (lfoMem, 1);
        modA = make (modAMem, 16);
        modB = juce::dsp::AudioBlock<float> (modBMem, 1, 7);
        modB.clear();
        vib.prepare ({ 48000.0, (juce::uint32) n, 2 });
        vib.snapDepth ((int) (0.05 * 48000.0));
        lfo.fill (1.0f);
    }

    juce::dsp::AudioBlock<float> make (juce::HeapBlock<char>& mem, size_t channels)
    {
        juce::dsp::AudioBlock<float> b (mem, channels, (size_t) n, 16);
        b.clear();
        return b;
    }

    /** Runs one block; returns the last ratio applied to the increments. */
    float block (int slot = 0)
    {
        inc.fill (0.01f);
        vib.processBlock (inc, ratio, lfo, modA, modB, g, slot, 1.0f, 1.0f);
        return inc.getSample (0, n - 1) / 0.01f;
    }

    SynthGlobalData g;
    Vibrator<float> vib;
    juce::HeapBlock<char> incMem, ratioMem, lfoMem, modAMem, modBMem;
    juce::dsp::AudioBlock<float> inc, ratio, lfo, modA, modB;
};
} // namespace

TEST (Vibrator, DepthScalesIncrementsByUpToFifteenPercent)
{
    struct Case { float depth; int slot; float lfo; float ratio; };
    const Case cases[] = {
        { 1.0f, 0, 1.0f, 1.15f },
        { 1.0f, 0, -1.0f, 0.85f },
        { 1.0f, 0, 0.5f, 1.075f },
        { 0.5f, 0, 1.0f, 1.0f + 0.15f * std::pow (0.5f, 2.5f) },
        { 1.0f, 3, 1.0f, 1.15f },    // slot 3 is the fourth depth
        { 1.0f, 4, 1.0f, 1.0f },     // no depth parameter for slot 4
    };

    for (const auto& c : cases)
    {
        VibratoRig rig;
        rig.g.synth_vib_osc1dep.value = c.depth;
        rig.g.synth_vib_osc4dep.value = c.depth;
        rig.lfo.fill (c.lfo);
        rig.vib.setNewNote();
        float r = 0.0f;
        for (int b = 0; b < 10; ++b)    // past the 50 ms depth ramp
            r = rig.block (c.slot);
        EXPECT_NEAR (r, c.ratio, 1e-3f) << c.depth << " slot " << c.slot;
    }
}

TEST (Vibrator, DepthZeroLeavesIncrementsBitIdentical)
{
    VibratoRig rig;
    rig.lfo.fill (0.9f);
    rig.vib.setNewNote();
    for (int b = 0; b < 5; ++b)
    {
        rig.block();
        for (int i = 0; i < VibratoRig::n; ++i)
            ASSERT_EQ (rig.inc.getSample (0, i), 0.01f);
    }
}

TEST (Vibrator, DepthChangesRampOverFiftyMilliseconds)
{
    VibratoRig rig;
    rig.vib.setNewNote();
    rig.block();
    rig.g.synth_vib_osc1dep.value = 1.0f;
    EXPECT_NEAR (rig.block(), 1.0f + 0.15f * 0.2f, 1e-3f);   // 10 of 50 ms
    for (int b = 0; b < 4; ++b)
        rig.block();
    EXPECT_NEAR (rig.block(), 1.15f, 1e-5f);
}

TEST (Vibrator, DelayHoldsThePitchThenFadesIn)
{
    // Delay 1.0 = 10 s = 480000 samples at 48 kHz: the pitch holds still for that long, to
    // the block (the vibrato takes over in the block where the countdown runs out).
    VibratoRig rig;
    rig.g.synth_vib_osc1dep.value = 1.0f;
    rig.g.synth_vib_delay.value = 1.0f;
    rig.g.synth_vib_fade.value = 0.5f;    // 10 x 0.5^6 s = 156 ms fade
    rig.vib.snapDepth (0);
    rig.vib.setNewNote();

    int steadyBlocks = 0;
    while (rig.block() == 1.0f && steadyBlocks < 2000)
        ++steadyBlocks;

    EXPECT_NEAR (steadyBlocks * VibratoRig::n, 480000, VibratoRig::n);
    const float firstRatio = rig.inc.getSample (0, VibratoRig::n - 1) / 0.01f;
    EXPECT_LT (firstRatio, 1.0f + 0.15f * 0.1f);   // the fade starts near 0
    for (int b = 0; b < 20; ++b)
        rig.block();
    EXPECT_NEAR (rig.block(), 1.15f, 1e-5f);
}

TEST (Vibrator, FadeZeroStartsAtFullDepthAndDelayWaitsForTheNextNote)
{
    VibratoRig rig;
    rig.g.synth_vib_osc1dep.value = 1.0f;
    rig.vib.snapDepth (0);
    rig.vib.setNewNote();
    EXPECT_NEAR (rig.block(), 1.15f, 1e-6f);     // 10 x 0.0015^6 s rounds to no fade at all

    // Changing the delay during the note changes nothing until the next note.
    rig.g.synth_vib_delay.value = 0.8f;
    EXPECT_NEAR (rig.block(), 1.15f, 1e-6f);
    rig.vib.setNewNote();
    EXPECT_EQ (rig.block(), 1.0f);
    EXPECT_GT (rig.vib.getDelayCountdown(), 0);
}

TEST (Vibrator, ExtremeModulationStaysBounded)
{
    VibratoRig rig;
    rig.modA.fill (1.0e6f);
    auto& d = rig.g.synth_vib_osc1dep;
    d.value = 1.0f;
    d.modsrc[0] = 8;
    d.moddep[0] = 1.0f;
    d.modActive = true;
    rig.g.synth_vib_fade = d;
    rig.g.synth_vib_delay = d;
    rig.lfo.fill (1.0e3f);   // even an LFO far out of range only scales by its own size

    rig.vib.setNewNote();
    for (int b = 0; b < 2000; ++b)
    {
        const float r = rig.block();
        ASSERT_TRUE (std::isfinite (r));
    }
    EXPECT_LE (rig.vib.getDepthTarget(), 0.15f);
}

// When mayReadLfo says no, the block must not depend on the LFO: the same vibrato handed
// garbage (or no LFO at all) leaves the increments and its own state to the bit as with the
// real one. Depth moves up and back to 0, a note restarts under a delay, a modulated depth,
// a slot without a depth parameter.
TEST (Vibrator, BlocksItSaysItWillNotReadDoNotDependOnTheLfo)
{
    VibratoRig real, blind;
    juce::HeapBlock<char> noiseMem;
    auto noise = real.make (noiseMem, 1);
    noise.fill (std::numeric_limits<float>::quiet_NaN());
    juce::dsp::AudioBlock<float> none;
    for (auto* rig : { &real, &blind })
        for (int i = 0; i < VibratoRig::n; ++i)
            rig->lfo.setSample (0, i, std::sin (0.01f * (float) i));

    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    int skipped = 0, read = 0;

    for (int block = 0; block < 120; ++block)
    {
        const float depth = block >= 20 && block < 40 ? 0.4f : 0.0f;
        const int slot = block >= 100 ? 4 : 0;
        for (auto* rig : { &real, &blind })
        {
            rig->g.synth_vib_osc1dep.value = depth;
            rig->g.synth_vib_osc1dep.modActive = block >= 80 && block < 90;
            rig->g.synth_vib_delay.value = 0.4f;
            if (block == 60)
                rig->vib.setNewNote();
        }

        const bool mayRead = blind.vib.mayReadLfo (blind.g, slot);
        (mayRead ? read : skipped) += 1;

        real.inc.fill (0.01f);
        blind.inc.fill (0.01f);
        real.vib.processBlock (real.inc, real.ratio, real.lfo, real.modA, real.modB, real.g, slot, 1.0f, 1.0f);
        blind.vib.processBlock (blind.inc, blind.ratio, mayRead ? blind.lfo : (block % 2 == 0 ? noise : none),
                                blind.modA, blind.modB, blind.g, slot, 1.0f, 1.0f);

        for (int i = 0; i < VibratoRig::n; ++i)
            ASSERT_EQ (bitsOf (blind.inc.getSample (0, i)), bitsOf (real.inc.getSample (0, i))) << "block " << block << " sample " << i;
        ASSERT_EQ (bitsOf (blind.vib.getDepthCurrent()), bitsOf (real.vib.getDepthCurrent())) << block;
        ASSERT_EQ (blind.vib.getDelayCountdown(), real.vib.getDelayCountdown()) << block;
    }

    EXPECT_GT (skipped, 60);   // the rests at depth 0 skip
    EXPECT_GT (read, 20);      // the ramps and the depth above 0 read
}

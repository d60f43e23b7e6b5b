/*
 * Renders OSC1, OSC2 and the sub as one voice does and checks pitch, control laws, sync, FM, ring,
 * fades and display fields. A test sets controls in g and osc.oscUnits, calls startNote, then
 * render; controls may change between renders without a new note, because the engines carry their
 * state on. Within a block OSC1 goes first and its raw output travels through copy to OSC2, so the
 * order is fixed. Only the latest render stays in left. The last test plays two equally seeded
 * sections against each other.
 */
#include "synth/Vantor_Synth_OscEngine3.h"
#include "tests/synth/OscEngineTestRig.h"

#include <gtest/gtest.h>
#include <cstring>
#include <array>
#include <functional>
#include <memory>
#include <random>

namespace
{
/** The Mod OSC section of one voice (voice number 0): OSC1, OSC2 and the sub in the voice's
    order, OSC1's raw output copied into a scratch pair. */
struct ModOscSection : OscEngineTestRig
{
    // The engines are given one common level and pan block, handed over after prepare. Edge 1 and
    // phase position 0 are this rig's starting values; a test that needs others sets them after
    // construction and before startNote.
    explicit ModOscSection (double sampleRate = 48000.0) : rate (sampleRate)
    {
        for (auto& e : engines)
        {
            e = std::make_unique<Vantor_Synth_OscEngine3> (osc, 0);
            e->prepare (spec (rate));
            e->setScratchBlocks (level, pan);
        }
        vibrato.prepare (spec (rate));
        copy = make (copyMem, 2);
        g.oscmode = 2;
        for (auto& r : osc.oscUnits)
        {
            r.synth_oscN_edge.value = 1.0f;
            r.synth_oscN_phpos = 0.0f;
        }
    }

    // The ratio scales the note's frequency: note 69 with 240 / 440 plays 240 Hz, which is 200
    // samples per cycle at 48 kHz. It comes before the first render, and later renders continue
    // the same note.
    void startNote (float note, double ratio = 1.0)
    {
        for (int k = 0; k < 3; ++k)
            engines[(size_t) k]->startNote (g, note, -1.0f, 1.0f, ratio, k);
    }

    /** Renders `total` samples; `afterOsc2` sees the shared block right after OSC2 ran. With
        `gateLfo` each block lets the vibrato LFO go unrendered when neither OSC1's nor OSC2's
        vibrato may read it, as the voice does. */
    void render (int total, int block = 256, std::function<void (int offset, int n)> afterOsc2 = {}, bool gateLfo = false)
    {
        // Index 0 is therefore the first sample of this render, not of the note. A test that
        // renders twice sees just the second stretch.
        for (auto& c : left)
            c.assign ((size_t) total, 0.0f);

        for (int done = 0; done < total; done += block)
        {
            // The last block takes what is left: 4800 samples in blocks of 256 end with one of
            // 192.
            const int n = std::min (block, total - done);
            if (gateLfo)
            {
                // The answer is taken once, ahead of OSC1, so the three engines agree for the
                // whole block. The sub is not asked. An ungated render leaves the flags as they
                // were.
                const bool wanted = engines[0]->phasor.mayReadVibratoLfo (g, 0, 1) || engines[1]->phasor.mayReadVibratoLfo (g, 1, 1);
                for (auto& e : engines)
                    e->vibratoLfoWanted = wanted;
            }
            auto v = views (n);
            auto copyPair = copy.getSubBlock (0, (size_t) n);
            // This is the first channel of copyPair, the same memory under a one-channel view.
            auto copyMono = copy.getSingleChannelBlock (0).getSubBlock (0, (size_t) n);

            for (int k = 0; k < 3; ++k)
            {
                // The phase, scratch, width, shared and LFO blocks serve all three engines in
                // turn, so a later engine can overwrite what an earlier one left there. The two
                // closing flags are true for OSC2 and for the sub respectively.
                engines[(size_t) k]->process (v.pair[k], v.phase, v.scratch, v.width, v.modA, modB, v.shared, v.lfo,
                                              vibrato, copyPair, copyMono, g, 0.0f, 0, n, k, k == 1, k == 2);
                // The callback runs before the sub does and before this block of OSC2 reaches
                // left, so it has to read the shared blocks and not left.
                if (k == 1 && afterOsc2)
                    afterOsc2 (done, n);
                for (int i = 0; i < n; ++i)
                    left[(size_t) k][(size_t) (done + i)] = v.pair[k].getSample (0, i);
            }
        }
    }

    // This works through the mixer levels alone and leaves synth_oscN_onoff as it is, which is why
    // tests that solo OSC2 also set its switch.
    void solo (int k)
    {
        for (int j = 0; j < 3; ++j)
            g.synth_mixer_osc[(size_t) j].value = j == k ? 1.0f : 0.0f;
    }

    double rate;
    std::array<std::unique_ptr<Vantor_Synth_OscEngine3>, 3> engines;
    std::array<std::vector<float>, 3> left;
    // Owns the samples that copy merely points to, so it has to live as long as copy is in use.
    juce::HeapBlock<char> copyMem;
    juce::dsp::AudioBlock<float> copy;
};

// The start index may equal the size, which gives an empty vector, but must not exceed it.
std::vector<float> tail (const std::vector<float>& x, size_t from) { return { x.begin() + (long) from, x.end() }; }
} // namespace

TEST (ModOscEngine, EveryShapeOfBothOscillatorsPlaysTheNotePitch)
{
    for (int k = 0; k < 2; ++k)
        for (const int shape : { 0, 1, 2 })
            for (const float edgeAmount : { 0.0f, 0.5f, 1.0f })
            {
                ModOscSection s;
                s.solo (k);
                s.osc.oscUnits[1].synth_oscN_onoff = true;
                s.osc.oscUnits[(size_t) k].synth_oscN_wave2 = (float) shape;
                s.osc.oscUnits[(size_t) k].synth_oscN_edge.value = edgeAmount;
                s.startNote (69.0f);
                s.render (48000);
                // The first 0.1 s is dropped so that the onset does not colour the measurement.
                // Three cents at 440 Hz are about 0.76 Hz.
                const double f = measureFrequency (tail (s.left[(size_t) k], 4800), 48000.0);
                EXPECT_NEAR (centsBetween (f, 440.0), 0.0, 3.0) << "osc " << k << " shape " << shape << " edge " << edgeAmount;
            }
}

TEST (ModOscEngine, ControlCurvesGiveTheirWorkedValues)
{
    ModOscSection s;
    auto& e = *s.engines[1];
    // The ratio spans three octaves down to three octaves up, but the middle of the control is the
    // arithmetic mean, (0.125 + 8) / 2 = 4.0625, and not the ratio 1 that an exponential curve
    // would give.
    EXPECT_NEAR (e.syncRatio (0.0f), 0.125f, 1.0e-6f);
    EXPECT_NEAR (e.syncRatio (0.5f), 4.0625f, 0.02f);
    EXPECT_NEAR (e.syncRatio (1.0f), 8.0f, 1.0e-6f);

    // Gives cycles per sample at 48 kHz: note 69 yields 440 / 48000, about 0.00917.
    const auto noteInc = [] (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0) / 48000.0; };
    // The ring oscillator runs from note 16, 440 * 2^(-53/12) = 20.60 Hz, up to note 130 at about
    // 14.9 kHz, which is still below half the sample rate.
    EXPECT_NEAR (e.ringIncrement (0.0f) * 48000.0, 20.60, 0.01);
    EXPECT_NEAR (e.ringIncrement (0.0f), noteInc (16), 1.0e-7);
    EXPECT_NEAR (e.ringIncrement (1.0f), noteInc (130), 1.0e-5);
}

TEST (ModOscEngine, ModeDepthLawsFollowTheControls)
{
    struct Case { int mode; float ctrl, ctrl2; int channel; float expected; };
    // The expected values follow simple powers. In mode 3 channel 4 is 20 * ctrl^2, so 0.5 gives
    // 5. In mode 4 channel 4 is 15 * ctrl^4, so 0.5 gives 0.9375, and channel 3 is 0.85 * ctrl2^2,
    // so 0.5 gives 0.2125.
    const Case cases[] {
        { 3, 0.0f, 0.5f, 4, 0.0f }, { 3, 0.5f, 0.5f, 4, 5.0f }, { 3, 1.0f, 0.5f, 4, 20.0f },
        { 4, 0.5f, 0.0f, 4, 15.0f * 0.0625f }, { 4, 1.0f, 1.0f, 4, 15.0f },
        { 4, 0.5f, 1.0f, 3, 0.85f }, { 4, 0.5f, 0.5f, 3, 0.85f * 0.25f }, { 4, 0.5f, 0.0f, 3, 0.0f },
    };

    for (const auto& c : cases)
    {
        ModOscSection s;
        s.osc.oscUnits[1].synth_oscN_onoff = true;
        s.g.synth_modosc_mode = c.mode;
        // With punch on, the FM depth reaches its target at once, so the law can be read without
        // waiting for the glide that the next test measures.
        s.g.synth_modosc_fmpunch = true;
        s.g.synth_modosc_ctrl.value = c.ctrl;
        s.g.synth_modosc_ctrl2.value = c.ctrl2;
        s.startNote (60.0f);
        float last = -1.0f;
        // Each block overwrites the value, leaving the last sample of the last block. The starting
        // -1 matches no expected depth, so a callback that never ran would fail the test.
        s.render (4096, 256, [&] (int, int n) { last = s.shared.getSample ((int) c.channel, n - 1); });
        EXPECT_NEAR (last, c.expected, 1.0e-4f) << "mode " << c.mode << " ctrl " << c.ctrl << " ctrl2 " << c.ctrl2;
    }
}

TEST (ModOscEngine, FmDepthGlidesAt15HzUnlessPunchIsOn)
{
    for (const bool punch : { false, true })
    {
        ModOscSection s;
        s.osc.oscUnits[1].synth_oscN_onoff = true;
        s.g.synth_modosc_mode = 3;
        s.g.synth_modosc_fmpunch = punch;
        s.g.synth_modosc_ctrl.value = 0.0f;
        s.startNote (60.0f);
        // Lets the depth rest at 0 first, so that the step to full control starts from a known
        // value.
        s.render (512);
        s.g.synth_modosc_ctrl.value = 1.0f;
        float first = 0.0f;
        // Block and total are equal, so the callback runs once and sample 0 is the very first one
        // after the control jumped.
        s.render (256, 256, [&] (int, int) { first = s.shared.getSample (4, 0); });
        if (punch)
            EXPECT_NEAR (first, 20.0f, 1.0e-4f);
        else
            EXPECT_LT (first, 20.0f * 0.01f);   // one step of a 15 Hz one-pole at 48 kHz, squared
    }
}

// OSC2 is tuned away from the master, so running freely it would not repeat every 200 samples.
// Only restarts at the master's cycle give that period. The check is a relative RMS error below 10
// %.
TEST (ModOscEngine, HardSyncRepeatsAtTheMastersPeriod)
{
    ModOscSection s;
    s.solo (1);
    s.osc.oscUnits[1].synth_oscN_onoff = true;
    s.osc.oscUnits[1].synth_oscN_tune.value = 7.0f;
    s.g.synth_modosc_mode = 1;
    s.g.synth_modosc_syncmode = 0;
    s.startNote (69.0f, 240.0 / 440.0);     // master 240 Hz: a period of exactly 200 samples
    s.render (24000);

    const auto& x = s.left[1];
    const auto [diff, energy] = PeriodicityError (x, 200, 12000);
    EXPECT_LT (std::sqrt (diff / energy), 0.1);
}

TEST (ModOscEngine, Osc1SwitchedOffLeavesNoNaNAndNoStaleRingData)
{
    for (const int mode : { 1, 2, 3, 4 })
    {
        ModOscSection s;
        s.solo (1);
        s.osc.oscUnits[1].synth_oscN_onoff = true;
        s.g.synth_modosc_mode = mode;
        s.g.synth_modosc_syncmode = 0;
        s.g.synth_modosc_fmopt = 1;
        s.g.synth_modosc_ctrl.value = 1.0f;
        s.startNote (57.0f);
        s.render (2048);
        // The switch changes within the note, so whatever the first render left in the copy and in
        // the sync and FM state is still there when OSC1 falls silent.
        s.osc.oscUnits[0].synth_oscN_onoff = false;
        s.render (4800);

        // Blocks here are at most 256 long, so the samples beyond that check that nothing was
        // written past the view. The final block has 192 samples, so the stretch from 192 to 255
        // depends on an earlier silent block having cleared it.
        for (size_t i = 0; i < 1024; ++i)
            ASSERT_EQ (s.copy.getSample (0, (int) i), 0.0f) << "mode " << mode;
        for (const float y : s.left[1])
            ASSERT_TRUE (std::isfinite (y)) << "mode " << mode;
        EXPECT_TRUE (std::isfinite (s.engines[1]->edge.ratioOut));

        // Ring at full depth multiplies by OSC1, so silence in gives silence out; in the other
        // modes OSC2 has to go on sounding. The first 2400 samples are skipped to let the
        // switch-off settle.
        if (mode == 2)   // full ring depth with a silent OSC1 is silence
            EXPECT_LT (peakOf (s.left[1], 2400), 1.0e-6f);
        else
            EXPECT_GT (peakOf (s.left[1], 2400), 0.05f) << "mode " << mode;
    }
}

TEST (ModOscEngine, ShapeChangeFadesInOver6ms)
{
    ModOscSection s;
    s.startNote (69.0f);
    s.render (4800);
    s.osc.oscUnits[0].synth_oscN_wave2 = 2.0f;
    s.render (960, 480);

    // The fade lasts 288 samples at 48 kHz. The first 40 are about 14 % of it and must stay under
    // 20 % of the full peak, 0.3 * 0.7071 = 0.212, while from sample 300 on the full peak must be
    // back.
    const auto& x = s.left[0];
    EXPECT_LT (std::abs (x[0]), 0.01f);
    EXPECT_LT (peakOf ({ x.begin(), x.begin() + 40 }), 0.3f * 0.7071f * 0.2f);
    EXPECT_NEAR (peakOf (x, 300), 0.3f * 0.7071f, 0.02f);
}

TEST (ModOscEngine, DisplayFieldsFollowTheDisplayVoice)
{
    // The engines belong to voice 0, so with voice 3 on display they must leave the fields alone.
    for (const int displayVoice : { 0, 3 })
    {
        ModOscSection s;
        s.g.currentVoiceIndex = displayVoice;
        auto& r = s.osc.oscUnits[0];
        r.synth_oscN_wave2 = 1.0f;
        r.synth_oscN_pw.value = 0.25f;
        r.synth_oscN_edge.value = 0.75f;
        // Cleared by hand so that a true value afterwards can only come from the engine.
        r.modOscDispChanged = false;
        s.startNote (60.0f);
        s.render (256);
        EXPECT_EQ (r.modOscDispChanged, displayVoice == 0);
        if (displayVoice == 0)
        {
            EXPECT_EQ (r.modOscDispWave2, 1);
            // The published width is the converted one, 0.3 for a control of 0.25, whereas the
            // edge is passed on unchanged.
            EXPECT_NEAR (r.modOscDispPw, 0.3f, 1.0e-6f);
            EXPECT_NEAR (r.modOscDispEdge, 0.75f, 1.0e-6f);
        }
    }
}

TEST (ModOscEngine, SubRendersRegardlessOfItsSwitchAndUnknownWavesAreSilent)
{
    // Waves 0 and 1 sound although the sub's switch is off; 7 stands for an unknown wave and must
    // give exact zeros, not just a low level.
    for (const int wave : { 0, 1, 7 })
    {
        ModOscSection s;
        s.solo (2);
        s.osc.oscUnits[2].synth_oscN_onoff = false;
        s.g.synth_sub_wave = wave;
        s.startNote (60.0f);
        s.render (4800);
        if (wave == 7)
            EXPECT_EQ (peakOf (s.left[2]), 0.0f);
        else
            EXPECT_GT (peakOf (s.left[2]), 0.1f);
    }
}

TEST (ModOscEngine, RandomAutomationOfEveryModeStaysFiniteAndBounded)
{
    // The fixed seed repeats the same sequence of draws, so adding or moving a draw changes the
    // settings of each later block.
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (const double rate : { 44100.0, 192000.0 })
        for (int mode = 0; mode <= 5; ++mode)
        {
            ModOscSection s (rate);
            s.osc.oscUnits[1].synth_oscN_onoff = true;
            s.g.synth_mixer_osc[1].value = 1.0f;
            s.g.synth_mixer_osc[2].value = 1.0f;
            s.g.synth_modosc_mode = mode;
            // Modes 0 to 4 play notes 24, 44, 64, 84 and 104, and mode 5 the top note 127, so low
            // and very high increments are both covered.
            s.startNote (mode == 5 ? 127.0f : 24.0f + 20.0f * (float) mode);

            for (int block = 0; block < 60; ++block)
            {
                for (auto& r : s.osc.oscUnits)
                {
                    // The factor 3.2 yields 0 to 3, with 3 in about 6 % of draws, so a value
                    // beyond the three shapes is exercised too. The sync, FM and sub choices below
                    // reach 2 in the same way.
                    r.synth_oscN_wave2 = (float) (int) (unit (rng) * 3.2f);
                    r.synth_oscN_edge.value = unit (rng);
                    r.synth_oscN_pw.value = unit (rng) < 0.2f ? 1.0f : unit (rng);
                    r.synth_oscN_onoff = unit (rng) > 0.15f;
                    r.synth_oscN_tune.value = unit (rng) < 0.2f ? 12.0f : -12.0f * unit (rng);
                }
                s.g.synth_modosc_syncmode = (int) (unit (rng) * 2.2f);
                s.g.synth_modosc_fmopt = (int) (unit (rng) * 2.2f);
                s.g.synth_modosc_fmpunch = unit (rng) > 0.5f;
                s.g.synth_modosc_ctrl.value = unit (rng) < 0.3f ? 1.0f : unit (rng);
                s.g.synth_modosc_ctrl2.value = unit (rng) < 0.3f ? 1.0f : unit (rng);
                s.g.synth_sub_wave = (int) (unit (rng) * 2.5f);

                // The length is 1 to 511 samples, always below the block size, so each pass is a
                // single process call with one set of controls.
                s.render (1 + (int) (unit (rng) * 511), 512);
                for (int k = 0; k < 3; ++k)
                    for (const float y : s.left[(size_t) k])
                        ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 4.0f)
                            << "rate " << rate << " mode " << mode << " block " << block << " osc " << k << " " << y;
            }
        }
}

TEST (ModOscEngine, ModesAtRestKeepOsc2sPitchAndSelfSyncKeepsItsPeriod)
{
    struct Case { int mode, sub, fmopt; float ctrl, ctrl2; };
    // Depth 0 must leave OSC2 as if no modulator were there, for both FM options and for ring.
    // Self sync is tried at two settings because its control may reshape the cycle but not change
    // its length.
    const Case cases[] { { 3, 0, 0, 0.0f, 0.5f }, { 3, 0, 1, 0.0f, 0.5f }, { 4, 0, 0, 0.0f, 0.0f }, { 4, 0, 0, 0.0f, 0.8f },
                         { 2, 0, 0, 0.0f, 0.5f }, { 1, 1, 0, 0.3f, 0.5f }, { 1, 1, 0, 1.0f, 0.5f } };

    for (const auto& c : cases)
        for (const int shape : { 0, 1, 2 })
        {
            ModOscSection s;
            s.solo (1);
            s.osc.oscUnits[1].synth_oscN_onoff = true;
            s.osc.oscUnits[1].synth_oscN_wave2 = (float) shape;
            s.osc.oscUnits[0].synth_oscN_tune.value = 5.0f;   // OSC1 elsewhere, so any leak would show
            s.g.synth_modosc_mode = c.mode;
            s.g.synth_modosc_syncmode = c.sub;
            s.g.synth_modosc_fmopt = c.fmopt;
            s.g.synth_modosc_ctrl.value = c.ctrl;
            s.g.synth_modosc_ctrl2.value = c.ctrl2;
            s.startNote (69.0f, 240.0 / 440.0);   // OSC2 at 240 Hz: 200 samples per cycle
            s.render (24000);

            const auto& x = s.left[1];
            const auto [diff, energy] = PeriodicityError (x, 200, 12000);
            // A nearly silent output would make the quotient below meaningless, so enough energy
            // is required first.
            EXPECT_GT (energy, 1.0);
            EXPECT_LT (std::sqrt (diff / energy), 0.1) << "mode " << c.mode << "/" << c.sub << " shape " << shape;
        }
}

// The constructor's edge of 1 gives the steepest shapes, and 1500 Hz puts their upper harmonics
// past half the sample rate soon, which is where folding shows. The limit of -30 dB is an
// amplitude ratio of about 0.03.
TEST (ModOscEngine, FullEdgeShapesAreBandLimitedInPlainAndFmPaths)
{
    for (const int mode : { 0, 3 })
        for (const int shape : { 0, 1 })
        {
            ModOscSection s;
            s.solo (1);
            s.osc.oscUnits[1].synth_oscN_onoff = true;
            s.osc.oscUnits[1].synth_oscN_wave2 = (float) shape;
            s.osc.oscUnits[1].synth_oscN_pw.value = 0.3f;
            s.g.synth_modosc_mode = mode;
            s.g.synth_modosc_ctrl.value = 0.0f;     // FM at rest: the shape on OSC2's internal phase
            s.startNote (69.0f, 1500.0 / 440.0);
            s.render (16384);
            const auto x = tail (s.left[1], 4096);
            EXPECT_LT (strongestAliasDb (x, 1500.0, 48000.0, 16000.0, 60), -30.0) << "mode " << mode << " shape " << shape;
        }
}

// Letting the vibrato LFO go unrendered while neither vibrato may read it renders what the
// section renders with the LFO every block, to the bit: FM and hard sync, OSC1 switched off,
// a depth that comes and goes.
TEST (Vantor_Synth_OscEngine3Test, UnrenderedVibratoLfoChangesNothing)
{
    struct Case { int mode, syncmode; bool osc1On; };
    const Case cases[] { { 0, 0, true }, { 1, 0, true }, { 1, 0, false } };
    // Comparing the bytes is stricter than comparing floats: it tells 0 from -0, and it accepts a
    // NaN only when both sides hold the same one.
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };

    for (const auto& c : cases)
    {
        ModOscSection always, gated;
        for (auto* s : { &always, &gated })
        {
            for (int k = 0; k < 3; ++k)
            {
                // Both sections get the same seed for each engine, so their random draws match and
                // a difference can only come from the gating. Seeding comes before a fresh
                // prepare, and the scratch blocks are handed over again after it.
                s->engines[(size_t) k]->seedRandom (70 + k);
                s->engines[(size_t) k]->prepare (s->spec (s->rate));
                s->engines[(size_t) k]->setScratchBlocks (s->level, s->pan);
                s->g.synth_mixer_osc[(size_t) k].value = 1.0f;
            }
            s->g.synth_modosc_mode = c.mode;
            s->g.synth_modosc_syncmode = c.syncmode;
            s->osc.oscUnits[0].synth_oscN_onoff = c.osc1On;
            s->startNote (52.0f);
        }

        // The depth is zero, then on, then zero again, for 60 blocks each within one note. Part 1
        // shows that the LFO resumes where a running one would be, and part 2 that it is dropped
        // only once its effect has ended.
        for (int part = 0; part < 3; ++part)
        {
            for (auto* s : { &always, &gated })
            {
                s->g.synth_vib_osc1dep.value = part == 1 ? 0.5f : 0.0f;
                s->g.synth_vib_osc2dep.value = part == 1 ? 0.3f : 0.0f;
            }
            always.render (9000, 150);
            gated.render (9000, 150, {}, true);
            for (size_t k = 0; k < 3; ++k)
                for (size_t i = 0; i < 9000; ++i)
                    ASSERT_EQ (bitsOf (always.left[k][i]), bitsOf (gated.left[k][i]))
                        << "mode " << c.mode << " osc1 " << c.osc1On << " part " << part << " engine " << k << " sample " << i;
        }
        // Shows that the gate really was closed at the end; with the LFO wanted throughout, the
        // comparison would prove nothing.
        EXPECT_FALSE (gated.engines[0]->vibratoLfoWanted);
    }
}

/*
 * Plays notes on two plucked strings and checks what the engine reports and what it sounds like. A
 * rig holds two engines built on one set of oscillator settings; a test changes a settings row,
 * starts a note, then pulls audio through block or render, where the engine writes to the output
 * pair of its string. Small helpers turn that audio into a spectral peak, a level in decibels or
 * an RMS value to compare with a figure worked out by hand. Engine state carries over from block
 * to block, so the order of start, render, change and render again is part of each scenario.
 */
#include "synth/ZuPluckOscEngine.h"

#include "model/OscData.h"
#include "model/SynthGlobalData.h"
#include "tests/synth/OscEngineTestRig.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
/** The blocks of one voice and its two strings, OSC1 on at full level. */
struct PluckRig : OscEngineTestRig
{
    explicit PluckRig (double sampleRate) : rate (sampleRate)
    {
        vibrato.prepare (spec (rate));
        // Both engines get the same two scratch blocks, so a test must not count on anything
        // staying there from one string's block to the next.
        for (auto* e : { &osc1, &osc2 })
        {
            e->prepare (spec (rate));
            e->setScratchBlocks (level, pan);
        }
        // A constant envelope of 1 keeps the measured levels and decay times down to the strings
        // themselves.
        env = make (envMem, 1);
        env.fill (1.0f);
    }

    ZuPluckOscEngine& engine (int index) { return index == 0 ? osc1 : osc2; }
    OscData::OscUnitData& row (int index) { return osc.oscUnits[(size_t) index]; }

    // The index picks the engine and is also handed to it as its settings row; the two must agree,
    // or a string would play with the other one's settings.
    void start (float note, float velocity = 1.0f, int index = 0)
    {
        engine (index).startNote (g, note, -1.0f, velocity, 1.0, index);
    }

    /** One block of n samples of string `index`; returns nothing, output in out pair `index`. */
    void block (int n, int index = 0)
    {
        // The views and the envelope are cut to n samples, so n may change from call to call but
        // has to fit the buffers of the rig.
        auto v = views (n);
        auto e = env.getSubBlock (0, (size_t) n);
        engine (index).process (v.pair[index], v.phase, v.scratch, v.width, v.modA, modB, v.shared, v.lfo,
                                vibrato, e, g, 0.0f, 0, n, index, false, false);
    }

    /** `seconds` of the left channel of string `index`, in blocks of `blockSize`. */
    std::vector<float> render (double seconds, int index = 0, int blockSize = 256)
    {
        // The sample count is rounded down and the last block is shortened to hit it: 0.05 s at 48
        // kHz is 2400 samples, nine blocks of 256 and one of 96.
        std::vector<float> y;
        const auto total = (size_t) (seconds * rate);
        while (y.size() < total)
        {
            const int n = (int) std::min<size_t> ((size_t) blockSize, total - y.size());
            block (n, index);
            // String 0 owns output channels 0 and 1, string 1 owns 2 and 3. The samples are copied
            // out at once because the next block reuses the buffer.
            const float* left = out.getChannelPointer ((size_t) (2 * index));
            y.insert (y.end(), left, left + n);
        }
        return y;
    }

    double rate;
    // Both engines are built on the settings object of the base rig, which exists before these
    // members do. Tests edit its rows after construction and expect the engines to follow.
    ZuPluckOscEngine osc1 { osc }, osc2 { osc };
    juce::HeapBlock<char> envMem;
    juce::dsp::AudioBlock<float> env;
};

// Equal temperament with note 69 at 440 Hz, so 57 gives 220 Hz and 45 gives 110 Hz. Fractional
// notes such as 67.5 are allowed.
double noteHz (double note) { return 440.0 * std::exp2 ((note - 69.0) / 12.0); }

// Scans 60 cents either side of the guess in quarter-cent steps and returns the strongest
// frequency. A string further out than that yields some point inside the range, so a result near
// the edge means a miss and not a measured pitch.
double peakNear (const std::vector<float>& x, double rate, double guess)
{
    const WindowedSignal spectrum (x, rate);
    double best = guess, bestMag = -1.0;
    for (double c = -60.0; c <= 60.0; c += 0.25)
    {
        const double f = guess * std::exp2 (c / 1200.0);
        if (const double m = spectrum.magnitudeAt (f); m > bestMag)
        {
            bestMag = m;
            best = f;
        }
    }
    return best;
}

// Start and length are in seconds and rounded down to samples. The range is not checked: the
// caller must have rendered at least from + length, as with 0.2 + 0.8 out of 1.0 s.
std::vector<float> slice (const std::vector<float>& y, double rate, double from, double length)
{
    const auto a = (long) (from * rate), b = a + (long) (length * rate);
    return { y.begin() + a, y.begin() + b };
}

// The floor of -400 dB keeps silence finite, so differences between levels stay usable.
double db (double x) { return juce::Decibels::gainToDecibels (x, -400.0); }

// Sums in double to hold precision over long renders; an empty vector divides by 1 and gives 0.
double rms (const std::vector<float>& y)
{
    double s = 0.0;
    for (auto v : y)
        s += (double) v * v;
    return std::sqrt (s / (double) std::max<size_t> (1, y.size()));
}
} // namespace

TEST (ZuPluckOscEngineTest, BurstLastsTenMillisecondsAndEndsAtZero)
{
    for (const double rate : { 48000.0, 44100.0 })
    {
        PluckRig rig (rate);
        rig.start (60.0f);
        // 480 samples at 48 kHz and 441 at 44.1 kHz. Stopping one sample short and then running a
        // single sample pins the end of the burst exactly. A fall from 1 in equal steps leaves one
        // step after 479 samples, 1/480 or about 0.0021.
        const int burst = (int) std::floor (0.01 * rate);

        rig.block (burst - 1);
        EXPECT_TRUE (rig.osc1.isBurstRunning());
        EXPECT_NEAR (rig.osc1.getBurstLevel(), 1.0f / (float) burst, 1.0e-5f);

        rig.block (1);     // the burst's last sample carries gain 0
        EXPECT_FALSE (rig.osc1.isBurstRunning());
        EXPECT_EQ (rig.osc1.getBurstLevel(), 0.0f);
    }
}

TEST (ZuPluckOscEngineTest, StringPitchFollowsNoteOctaveTranspositionTuneAndFine)
{
    struct Case { float note; float octave, transp, tune, fine, masterFine; double expected; };
    // The expected note is the truncated note plus 12 per octave, transposition, tune, half of
    // fine and a hundredth of master fine. The last row gives 60 - 12 - 0.5 - 1 = 46.5; the fourth
    // gives 60 + 5 = 65, where rounding 60.7 would give 66.
    const Case cases[] = {
        { 57, 0, 0, 0, 0, 0, 57 },
        { 60, 2, 0, 0, 0, 0, 84 },          // octave 4: +24
        { 60, -2, 0, 0, 0, 0, 36 },
        { 60.7f, 0, 5, 0, 0, 0, 65 },       // the string note is truncated
        { 60, 0, 0, 7, 1, 0, 67.5 },        // fine spans half a semitone
        { 60, 0, 0, 0, 0, 100, 61 },        // master fine, cents
        { 60, 0, 0, -12, -1, -100, 46.5 },
    };

    for (const auto& c : cases)
    {
        PluckRig rig (48000.0);
        auto& r = rig.row (0);
        r.synth_oscN_oct = c.octave;
        r.synth_oscN_tune.value = c.tune;
        r.synth_oscN_fine.value = c.fine;
        // The longest decay keeps the string ringing through the analysed stretch, which makes its
        // spectral peak clear.
        r.plk_oscN_dec.value = 1.0f;
        rig.g.synth_transp = c.transp;
        rig.g.synth_fine = c.masterFine;
        // A ratio of 1.5 is about 702 cents, so if it did reach the string the peak would lie far
        // outside the 3 cents allowed.
        rig.osc1.tuningRatio = 1.5;            // microtuning does not reach the string

        rig.start (c.note);
        const auto y = rig.render (1.0);
        const double f = noteHz (c.expected);
        // The first 0.2 s are left out so that the noise burst does not blur the peak.
        EXPECT_NEAR (centsBetween (peakNear (slice (y, 48000.0, 0.2, 0.8), 48000.0, f), f), 0.0, 3.0)
            << "note " << c.note << " expected " << c.expected;
    }
}

// The sum of note, octave and transposition is what gets limited: 120 + 24 = 144 becomes 127, and
// 30 - 24 - 24 = -18 becomes 0. Note 0 has a period of about 5870 samples, so 0.3 s covers more
// than two trips along the string, enough to hear it sound.
TEST (ZuPluckOscEngineTest, StringNoteStaysOnTheKeyboard)
{
    PluckRig rig (48000.0);
    rig.row (0).synth_oscN_oct = 2.0f;
    rig.start (120.0f);
    EXPECT_EQ (rig.osc1.getResonator().getMidiNote(), 127);
    rig.row (0).synth_oscN_oct = -2.0f;
    rig.g.synth_transp = -24.0f;
    rig.start (30.0f);
    EXPECT_EQ (rig.osc1.getResonator().getMidiNote(), 0);
    EXPECT_GT (rms (rig.render (0.3)), 1.0e-4);
}

TEST (ZuPluckOscEngineTest, DecayRunsFromHalfASecondToFourSeconds)
{
    struct Case { float decay; bool enveloped; float seconds; };
    // The last case asks for the longest decay with the envelope switch on and still expects 0.5
    // s: the switch overrides the decay setting.
    for (const Case c : { Case { 0.0f, false, 0.5f }, Case { 1.0f, false, 4.0f }, Case { 1.0f, true, 0.5f } })
    {
        PluckRig rig (48000.0);
        rig.row (0).plk_oscN_dec.value = c.decay;
        rig.row (0).plk_oscN_aenv = c.enveloped;
        rig.start (45.0f);
        // The decay is read after a short block, so the check sees the value that processing works
        // with.
        rig.block (16);
        EXPECT_FLOAT_EQ (rig.osc1.getDecaySeconds(), c.seconds);

        // With the envelope switch on, noise keeps feeding the string, so there is no free decay
        // to measure.
        if (c.enveloped)
            continue;

        // 110 Hz: the fundamental falls by 60 dB over the decay time.
        const auto y = rig.render (c.seconds + 0.4);
        // Two windows of equal length, placed exactly one decay time apart, should differ by 60
        // dB. The first starts at 0.05 s, after the burst; the second ends at 0.3 s plus the decay
        // time, inside the 0.4 s of extra audio.
        const double drop = db (WindowedSignal (slice (y, 48000.0, 0.05, 0.25), 48000.0).magnitudeAt (110.0))
                          - db (WindowedSignal (slice (y, 48000.0, 0.05 + c.seconds, 0.25), 48000.0).magnitudeAt (110.0));
        EXPECT_NEAR (drop, 60.0, 3.0) << "decay " << c.decay;
    }
}

TEST (ZuPluckOscEngineTest, PickPositionSetsTheCombFromATwentiethToHalfTheString)
{
    double balance[2] {};   // second harmonic over fundamental, dB

    for (const int pos : { 0, 1 })
    {
        PluckRig rig (48000.0);
        rig.row (0).plk_oscN_pos.value = (float) pos;
        rig.row (0).plk_oscN_dec.value = 1.0f;
        rig.start (45.0f);
        const auto y = rig.render (0.6);

        const float stringDelay = rig.osc1.getStringDelay();
        // At 110 Hz the string is roughly 436 samples long, so the comb delay is about 22 samples
        // at position 0 and 218 at position 1.
        EXPECT_FLOAT_EQ (rig.osc1.getPosFilter().getDelayInSamples(), stringDelay / (pos == 0 ? 20.0f : 2.0f));

        const WindowedSignal spectrum (slice (y, 48000.0, 0.1, 0.5), 48000.0);
        // Taking the second harmonic relative to the fundamental cancels overall level. A comb of
        // 1/20 passes both nearly alike, with factors of about 1.98 at 110 Hz and 1.90 at 220 Hz;
        // one of 1/2 removes the first and doubles the second, which raises the balance.
        balance[pos] = db (spectrum.magnitudeAt (220.0)) - db (spectrum.magnitudeAt (110.0));
    }

    // A comb of half the string cancels the odd partials of the excitation, the fundamental first.
    EXPECT_GT (balance[1] - balance[0], 20.0);
}

TEST (ZuPluckOscEngineTest, VelocityScalesTheLevelByItsAmount)
{
    // A fresh rig for each call gives both renders the same excitation. Without that, the ratio of
    // two noise-driven levels could not be held to 1.0e-4.
    auto level = [] (float amount, float velocity, bool enveloped)
    {
        PluckRig rig (48000.0);
        rig.row (0).plk_oscN_vel = amount;
        rig.row (0).plk_oscN_aenv = enveloped;
        rig.start (60.0f, velocity);
        return rms (rig.render (0.2));
    };

    struct Case { float amount, velocity; bool enveloped; double gain; };
    // The gain is 1 - amount x (1 - velocity): 1 - 0.5 x 0.8 = 0.6 for the first case and 1 - 0.75
    // = 0.25 for the second. With the envelope switch on, velocity leaves the level alone, hence
    // 1.0 in the last.
    const Case cases[] = { { 0.5f, 0.2f, false, 0.6 }, { 1.0f, 0.25f, false, 0.25 }, { 0.0f, 0.1f, false, 1.0 },
                           { 1.0f, 1.0f, false, 1.0 }, { 1.0f, 0.25f, true, 1.0 } };

    for (const auto& c : cases)
    {
        const double reference = level (0.0f, 1.0f, c.enveloped);
        // Guards the division below: a silent reference would make the ratio meaningless.
        ASSERT_GT (reference, 1.0e-4);
        EXPECT_NEAR (level (c.amount, c.velocity, c.enveloped) / reference, c.gain, 1.0e-4)
            << c.amount << " x " << c.velocity;
    }
}

TEST (ZuPluckOscEngineTest, TuneModulationMovesTheStringInWholeSemitones)
{
    struct Case { float source; int semitones; };
    // A full source moves the tune by 12 semitones and the result is rounded down, not towards
    // zero: 0.1 gives 1.2 and so 1, while -0.1 gives -1.2 and so -2.
    for (const Case c : { Case { 0.1f, 1 }, Case { 0.5f, 6 }, Case { 1.0f, 12 }, Case { -0.1f, -2 }, Case { -1.0f, -12 } })
    {
        PluckRig rig (48000.0);
        auto& tune = rig.row (0).synth_oscN_tune;
        tune.modsrc1 = 1;               // a constant source: modulation row value 0
        tune.moddep1 = 1.0f;
        tune.modActive = true;
        rig.modB.setSample (0, 0, c.source);

        rig.start (60.0f);
        rig.block (64);
        // The modulation is read while processing, so the frequency is checked after a block and
        // not straight after the start.
        EXPECT_NEAR (rig.osc1.getResonator().getFrequency(), noteHz (60 + c.semitones), 0.01)
            << "source " << c.source;
    }
}

TEST (ZuPluckOscEngineTest, ReleaseFadesTheStringAndHoldsItSilent)
{
    for (const float release : { 0.0f, 0.05f })
    {
        PluckRig rig (48000.0);
        // With the longest decay the string would ring on for seconds, so silence in the tail can
        // come from the release alone.
        rig.row (0).plk_oscN_dec.value = 1.0f;
        rig.start (57.0f);
        rig.render (0.1);

        rig.osc1.stopNote (0.0f, true, release);
        EXPECT_TRUE (rig.osc1.isReleasing());
        const auto y = rig.render (release + 0.2);
        // The tail begins where the release ends, at sample 0 for a release of zero and at 2400
        // for 0.05 s, and must be exactly zero from there on.
        const auto tail = slice (y, 48000.0, release, 0.2);
        EXPECT_EQ (rms (tail), 0.0) << release;
        if (release > 0.0f)
        {
            EXPECT_GT (rms (slice (y, 48000.0, 0.0, 0.01)), 1.0e-3);
        }

        rig.start (57.0f);      // a new note sounds again
        EXPECT_FALSE (rig.osc1.isReleasing());
        EXPECT_GT (rms (rig.render (0.05)), 1.0e-3);
    }
}

TEST (ZuPluckOscEngineTest, LegatoChangeRetunesWithoutANewPluck)
{
    for (const bool enveloped : { false, true })
    {
        // Plays the same note with or without the change, so the two levels differ by what the
        // change did. The frequency is handed back through the reference because the rig is gone
        // once the lambda returns.
        auto play = [enveloped] (bool change, float& frequency)
        {
            PluckRig rig (48000.0);
            rig.row (0).plk_oscN_aenv = enveloped;
            rig.start (57.0f);
            rig.render (0.05);          // past the burst
            if (change)
                rig.osc1.startNoteChange (rig.g, 64.0f, 57.0f, 1.0f, 1.0, 0);
            const auto y = rig.render (0.3);
            frequency = rig.osc1.getResonator().getFrequency();
            return rms (y);
        };

        float held = 0.0f, changed = 0.0f;
        const double heldLevel = play (false, held);
        const double changedLevel = play (true, changed);
        EXPECT_FLOAT_EQ (changed, (float) noteHz (64));

        if (enveloped)
        {
            // The continuous noise refills the string at its new pitch.
            EXPECT_GT (changedLevel, 0.3 * heldLevel);
        }
        else
        {
            // Only the exciter filters' last tail reaches the cleared string.
            EXPECT_LT (db (changedLevel / heldLevel), -30.0);
        }
    }
}

TEST (ZuPluckOscEngineTest, SwitchedOffStringIsSilentAndKeepsItsState)
{
    PluckRig rig (48000.0);
    rig.start (60.0f);
    rig.render (0.05);
    const float state = rig.osc1.getResonator().getLoopState();

    rig.row (0).synth_oscN_onoff = false;
    EXPECT_EQ (rms (rig.render (0.05)), 0.0);
    // Exact equality shows that the string is paused while off: it neither decays nor gets
    // cleared, and it goes on from this state when switched back on.
    EXPECT_EQ (rig.osc1.getResonator().getLoopState(), state);

    rig.row (0).synth_oscN_onoff = true;
    EXPECT_GT (rms (rig.render (0.05)), 1.0e-4);
}

TEST (ZuPluckOscEngineTest, DecayedStringFlushesToExactZero)
{
    PluckRig rig (48000.0);
    rig.row (0).plk_oscN_dec.value = 0.0f;
    rig.start (40.0f);
    // Decay alone would not reach zero here: 5.5 s at 60 dB per half second is 660 dB, about
    // 1e-33, which a float still holds. Exact zeros need the string to flush small values.
    const auto y = rig.render (6.0);
    const auto tail = slice (y, 48000.0, 5.5, 0.5);
    for (auto v : tail)
        ASSERT_EQ (v, 0.0f);
}

TEST (ZuPluckOscEngineTest, ExtremeSettingsAndRandomAutomationStayFiniteAndBounded)
{
    for (const double rate : { 22050.0, 48000.0, 96000.0 })
    {
        PluckRig rig (rate);
        juce::Random r (1234);
        float peak = 0.0f;

        // A quarter of the values are huge, up to 100000 either way, a quarter are exactly 0 or 1,
        // and the rest lie between -1 and 2, in and just around the normal range. The fixed seed
        // makes a failing run repeatable.
        auto wild = [&r]
        {
            switch (r.nextInt (4))
            {
                case 0:  return (r.nextFloat() * 2.0f - 1.0f) * 100000.0f;
                case 1:  return r.nextBool() ? 0.0f : 1.0f;
                default: return r.nextFloat() * 3.0f - 1.0f;
            }
        };

        for (int b = 0; b < (int) (8.0 * rate / 256.0); ++b)
        {
            // Settings and modulation hold for 16 passes, which gives the strings time to build up
            // under one extreme before the next.
            if (b % 16 == 0)
            {
                for (int k = 0; k < 2; ++k)
                {
                    auto& row = rig.row (k);
                    for (auto* t : { &row.plk_oscN_treble, &row.plk_oscN_pos, &row.plk_oscN_body, &row.plk_oscN_dec,
                                     &row.synth_oscN_tune, &row.synth_oscN_fine })
                    {
                        t->value = wild();
                        t->modsrc1 = r.nextInt (24);
                        t->moddep1 = r.nextFloat() * 2.0f - 1.0f;
                        t->modsrc2 = r.nextInt (24);
                        t->moddep2 = r.nextFloat() * 2.0f - 1.0f;
                        t->modActive = r.nextBool();
                    }
                    row.plk_oscN_aenv = r.nextInt (3) == 0;
                    row.plk_oscN_vel = wild();
                    row.synth_oscN_oct = wild();
                    row.synth_oscN_onoff = r.nextInt (5) != 0;
                }
                rig.g.synth_transp = wild();
                rig.g.synth_fine = wild();

                for (size_t c = 0; c < rig.modA.getNumChannels(); ++c)
                    for (size_t i = 0; i < rig.modA.getNumSamples(); ++i)
                        rig.modA.setSample ((int) c, (int) i, r.nextFloat() * 2.0f - 1.0f);
                for (int i = 0; i < 7; ++i)
                    rig.modB.setSample (0, i, r.nextFloat() * 2.0f - 1.0f);
                rig.env.fill (r.nextFloat());
            }

            const int k = r.nextInt (2);
            switch (r.nextInt (40))
            {
                // Notes run from -100 to 199, well past both ends of the keyboard.
                case 0: rig.engine (k).startNote (rig.g, (float) r.nextInt (300) - 100.0f, -1.0f, wild(), 1.0, k); break;
                case 1: rig.engine (k).startNoteChange (rig.g, wild(), wild(), wild(), 1.0, k); break;
                case 2: rig.engine (k).stopNote (0.0f, true, wild()); break;
                default: break;
            }

            // Lengths from 1 sample to the full buffer. Both strings run in each pass, even if a
            // note event went to just one of them.
            const int n = 1 + r.nextInt (OscEngineTestRig::maxBlock);
            for (int index = 0; index < 2; ++index)
            {
                rig.block (n, index);
                for (int ch = 0; ch < 2; ++ch)
                {
                    const float* x = rig.out.getChannelPointer ((size_t) (2 * index + ch));
                    for (int i = 0; i < n; ++i)
                    {
                        // Finiteness has to be asserted before the peak is updated: std::max with
                        // a NaN as second argument keeps the old peak and would hide it.
                        ASSERT_TRUE (std::isfinite (x[i])) << rate << " block " << b;
                        peak = std::max (peak, std::abs (x[i]));
                    }
                }
            }
        }

        // A plucked default note peaks near 1; continuous noise into a low string with full
        // treble and body reaches some 20. A runaway would leave this far behind.
        EXPECT_LT (peak, 50.0f) << rate;
        // A string that stayed silent would pass the upper bound, so some sound is required too.
        EXPECT_GT (peak, 0.0f);
    }
}

// Letting the vibrato LFO go unrendered while neither string's vibrato may read it leaves the
// strings and their phasors exactly as rendering it every block does, while a depth comes and goes.
TEST (ZuPluckOscEngineTest, UnrenderedVibratoLfoChangesNothing)
{
    PluckRig always (48000.0), gated (48000.0);
    for (auto* rig : { &always, &gated })
        for (int k = 0; k < 2; ++k)
        {
            // Equal seeds in both rigs make their random choices match. The rig's constructor has
            // already prepared the engines, so they are prepared once more after seeding.
            rig->engine (k).phasor.seedRandom (40 + k);
            rig->engine (k).prepare (rig->spec (rig->rate));
            rig->engine (k).setScratchBlocks (rig->level, rig->pan);
            rig->row (k).synth_oscN_onoff = true;
            rig->start (50.0f + 7.0f * (float) k, 1.0f, k);
        }

    // Compares bit patterns, so even 0.0 against -0.0 counts as a difference.
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    int skipped = 0;
    for (int block = 0; block < 150; ++block)
    {
        for (auto* rig : { &always, &gated })
            rig->g.synth_vib_osc1dep.value = block >= 50 && block < 80 ? 0.5f : 0.0f;

        // Asked after the depth is set and before either string runs. The two strings share one
        // vibrato LFO, so it is wanted as soon as one of them may read it, and both engines get
        // the same answer.
        const bool wanted = gated.engine (0).phasor.mayReadVibratoLfo (gated.g, 0, 1)
                         || gated.engine (1).phasor.mayReadVibratoLfo (gated.g, 1, 1);
        skipped += wanted ? 0 : 1;
        for (int k = 0; k < 2; ++k)
            gated.engine (k).vibratoLfoWanted = wanted;

        for (int k = 0; k < 2; ++k)
        {
            always.block (192, k);
            gated.block (192, k);
            for (size_t c = 0; c < 2; ++c)
                for (int i = 0; i < 192; ++i)
                    ASSERT_EQ (bitsOf (always.out.getSample ((int) (2 * (size_t) k + c), i)),
                               bitsOf (gated.out.getSample ((int) (2 * (size_t) k + c), i))) << "block " << block << " string " << k;
            // Phases and increments are compared beside the audio, so a phasor that went astray is
            // caught even while the samples still agree.
            ASSERT_EQ (bitsOf (always.engine (k).lanePhases[0]), bitsOf (gated.engine (k).lanePhases[0])) << block;
            ASSERT_EQ (bitsOf (always.engine (k).laneIncs[0]), bitsOf (gated.engine (k).laneIncs[0])) << block;
        }
    }
    // The depth is zero in 120 of the 150 blocks. Requiring more than 60 skips proves that the
    // gated rig really took the other path; otherwise the test could pass by comparing like with
    // like.
    EXPECT_GT (skipped, 60);
}

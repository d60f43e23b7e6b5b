/*
 * Renders blocks with ZuOscPhasor and compares the phases and increments it leaves behind with
 * values worked out in the tests. A rig holds the parameters and buffers: a test writes settings
 * into osc and g, calls start, then block, and reads lane increments in cycles per sample from
 * shared and laneIncs, or phases from phase. The running phases in lanePhases carry over from one
 * block to the next, and start zeroes them. Pitch results are judged in cents within small
 * tolerances, while the accumulator and side-by-side tests demand exactly equal results.
 */
#include "synth/ZuOscPhasor.h"

#include "model/OscData.h"
#include "model/SynthGlobalData.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
/** One phasor with the blocks a voice hands it: phase (8), shared (8), LFO (1), modulation A (16), B (1 x 7). */
struct PhasorRig
{
    // Length of the audio-rate blocks and the largest n that block may be given, since it takes
    // sub-blocks of n samples from them.
    static constexpr int maxBlock = 512;

    explicit PhasorRig (double rate = 48000.0)
    {
        phase = make (phaseMem, 8);
        shared = make (sharedMem, 8);
        lfo = make (lfoMem, 1);
        modA = make (modAMem, 16);
        // The seven B values lie along the samples of a single channel, so value i is written with
        // setSample (0, i, ...).
        modB = juce::dsp::AudioBlock<float> (modBMem, 1, 7);
        modB.clear();
        osc.oscUnits[0].synth_oscN_detune.value = 0.5f;
        prepare (rate);
    }

    // Allocates through mem and returns a view into it. An AudioBlock does not own its samples, so
    // mem has to live as long as the block does; fresh heap memory is not zeroed, hence the clear.
    juce::dsp::AudioBlock<float> make (juce::HeapBlock<char>& mem, size_t channels)
    {
        juce::dsp::AudioBlock<float> b (mem, channels, (size_t) maxBlock, 16);
        b.clear();
        return b;
    }

    void prepare (double rate)
    {
        // Kept because meanFrequency and glideSeconds turn sample counts into seconds with it.
        sampleRate = rate;
        phasor.prepare ({ rate, (juce::uint32) maxBlock, 2 });
    }

    // Starts `note` on parameter row `row`, with `origin` as the note a glide departs from. Tests
    // that need start phases other than zero set lanePhases after this call.
    void start (float note, float origin = -1.0f, int row = 0)
    {
        phasor.startNote (osc, g, note, origin, 1.0f, 1.0, row);
        lanePhases.fill (0.0f);
    }

    /** One block through the one-lane or unison generator; returns the block's phase view. */
    void block (int n, int lanes = 1, bool sub = false, bool syncSource = false, float glide = 0.0f, int index = 0)
    {
        // These sub-blocks are views of the first n samples, so what the generator writes shows up
        // in the rig's own phase and shared; samples from n on keep what an earlier block left.
        auto ph = phase.getSubBlock (0, (size_t) n);
        auto sh = shared.getSubBlock (0, (size_t) n);
        auto lf = lfo.getSubBlock (0, (size_t) n);
        auto a = modA.getSubBlock (0, (size_t) n);
        phasor.processBlock (ph, a, modB, sh, lf, lanePhases, laneIncs, osc, g, glide, lanes, 0, n, index, sub, syncSource, false);
    }

    /** Mean frequency of lane 0 in Hz over `seconds`, counted from its rendered phases. */
    double meanFrequency (double seconds, int n = 256)
    {
        // Rounded down to whole samples; the final division therefore uses total / sampleRate, the
        // time really rendered, and not `seconds`.
        const int total = (int) (seconds * sampleRate);
        double cycles = 0.0;
        // The phase before the first sample, so that the first step is counted too.
        float last = lanePhases[0];

        for (int done = 0; done < total; done += n)
        {
            // The last block is cut to what remains: 44100 samples in blocks of 256 leave 68 at
            // the end.
            const int m = std::min (n, total - done);
            block (m);
            const float* p = phase.getChannelPointer (0);
            for (int i = 0; i < m; ++i)
            {
                // Undoes the wrap. At 440 Hz and 48 kHz a step is about 0.009, so going from 0.995
                // to 0.004 reads as -0.991 and becomes 0.009. This holds only while an increment
                // stays below one whole cycle.
                double step = (double) p[i] - last;
                if (step < 0.0)
                    step += 1.0;
                cycles += step;
                last = p[i];
            }
        }

        return cycles / ((double) total / sampleRate);
    }

    double sampleRate = 48000.0;
    OscData osc;
    SynthGlobalData g;
    ZuOscPhasor phasor;
    // lanePhases goes into a block and comes out advanced; laneIncs comes out holding the
    // increments of the lanes in use at the block's last sample.
    ZuOscPhasor::LaneArray lanePhases {}, laneIncs {};
    juce::HeapBlock<char> phaseMem, sharedMem, lfoMem, modAMem, modBMem;
    juce::dsp::AudioBlock<float> phase, shared, lfo, modA, modB;
};

// Signed distance from `reference`, 100 to the semitone and positive when f is higher; at 440 Hz
// half a cent is about 0.13 Hz. A zero or negative f yields -inf or NaN, and either one fails the
// EXPECT_LT checks on the absolute value.
double cents (double f, double reference) { return 1200.0 * std::log2 (f / reference); }
} // namespace

TEST (ZuOscPhasor, A4IsWithinHalfACentOverASecondAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        PhasorRig rig (rate);
        rig.start (69.0f);
        EXPECT_LT (std::abs (cents (rig.meanFrequency (1.0), 440.0)), 0.5) << rate;
    }
}

TEST (ZuOscPhasor, PitchParametersMoveTheNote)
{
    // oct counts octaves, tune and transp semitones, fine half semitones; bend runs from -1 to 1
    // and is scaled by bendHi upward and bendLo downward. In the last row bend -1 with bendLo 7
    // gives 293.7 Hz, whereas using bendHi 12 would give 220 Hz.
    struct Case { const char* what; float note, oct, tune, fine, transp, synthFine, bend, bendHi, bendLo; double expectedHz; };
    const Case cases[] = {
        { "C4",                    60, 0, 0, 0, 0, 0, 0, 2, 2,  261.6255653 },
        { "octave +2",             69, 2, 0, 0, 0, 0, 0, 2, 2,  1760.0 },
        { "octave -2",             69, -2, 0, 0, 0, 0, 0, 2, 2, 110.0 },
        { "tune +7",               69, 0, 7, 0, 0, 0, 0, 2, 2,  440.0 * std::pow (2.0, 7.0 / 12.0) },
        { "transpose -24",         69, 0, 0, 0, -24, 0, 0, 2, 2, 110.0 },
        { "fine +1 is 50 cents",   69, 0, 0, 1, 0, 0, 0, 2, 2,  440.0 * std::pow (2.0, 1.0 / 24.0) },
        { "fine input clamps at 1", 69, 0, 0, 1, 0, 100, 0, 2, 2, 440.0 * std::pow (2.0, 1.0 / 24.0) },
        { "full bend up, range 12", 69, 0, 0, 0, 0, 0, 1, 12, 2, 880.0 },
        { "full bend down, range 7", 69, 0, 0, 0, 0, 0, -1, 12, 7, 440.0 * std::pow (2.0, -7.0 / 12.0) },
    };

    for (const auto& c : cases)
    {
        // A new rig per case keeps settings and running state from leaking into the next one. Row
        // 0 is the row that start and block use by default.
        PhasorRig rig;
        auto& row = rig.osc.oscUnits[0];
        row.synth_oscN_oct = c.oct;
        row.synth_oscN_tune.value = c.tune;
        row.synth_oscN_fine.value = c.fine;
        rig.g.synth_transp = c.transp;
        rig.g.synth_fine = c.synthFine;
        rig.g.pitchBend = c.bend;
        rig.g.pbrange_hi = c.bendHi;
        rig.g.pbrange_lo = c.bendLo;
        rig.start (c.note);
        // A quarter second holds 65.4 cycles of C4. meanFrequency sums fractional steps, so the
        // partial cycle at the end counts and the short span does not round the result.
        EXPECT_LT (std::abs (cents (rig.meanFrequency (0.25), c.expectedHz)), 0.3) << c.what;
    }
}

TEST (ZuOscPhasor, TuneSoundsFromTheFirstSampleAndTuningRatioApplies)
{
    PhasorRig rig;
    rig.osc.oscUnits[0].synth_oscN_tune.value = 7.0f;
    rig.start (69.0f);
    rig.block (16);
    const double expected = 440.0 * std::pow (2.0, 7.0 / 12.0) / 48000.0;
    // Channel 0 of shared holds the increment, here 659.26 / 48000 = 0.01373. Reading sample 0
    // catches a pitch that slides into its tuned value instead of starting there.
    EXPECT_LT (std::abs (cents (rig.shared.getSample (0, 0), expected)), 0.3);

    // The new ratio reaches the next block without a restart. A factor of 1.5 raises the pitch by
    // about 702 cents, far beyond the 0.3 tolerance.
    rig.phasor.setTuningRatio (1.5);
    rig.block (16);
    EXPECT_LT (std::abs (cents (rig.shared.getSample (0, 0), 1.5 * expected)), 0.3);

    rig.phasor.setTuningRatio (std::nan (""));   // an unusable ratio counts as 1
    rig.block (16);
    EXPECT_LT (std::abs (cents (rig.shared.getSample (0, 0), expected)), 0.3);
}

TEST (ZuOscPhasor, SubFollowsItsMasterRowOctavesBelow)
{
    // master picks the row whose pitch the sub takes: 0 its own, 1 and 2 oscUnits[0] and
    // oscUnits[1]. subOct then lowers it by that many octaves. For { 1, 1, 1 } note 69 goes up 12
    // semitones and down 12, back to 440 Hz.
    struct Case { int master, subOct; float masterOct; double expectedHz; };
    const Case cases[] = {
        { 0, 1, 0, 220.0 },     // own row: one octave below the note
        { 0, 2, 0, 110.0 },
        { 1, 1, 1, 440.0 },     // follows OSC1 an octave up, then one down
        { 2, 0, -1, 220.0 },    // follows OSC2
    };

    for (const auto& c : cases)
    {
        PhasorRig rig;
        rig.g.synth_sub_master = c.master;
        rig.g.synth_sub_oct = c.subOct;
        rig.osc.oscUnits[0].synth_oscN_oct = c.masterOct;
        rig.osc.oscUnits[1].synth_oscN_oct = c.masterOct;
        // The note is started on row 3, apart from rows 0 and 1, which received masterOct.
        rig.start (69.0f, -1.0f, 3);
        rig.block (64, 1, true);
        EXPECT_LT (std::abs (cents (rig.laneIncs[0] * 48000.0, c.expectedHz)), 0.3) << c.master << " " << c.subOct;
    }
}

TEST (ZuOscPhasor, PadeExponentialErrorMatchesItsStatedBounds)
{
    // Cents of e^y's approximation against the exact value, y = semitones x ln2 / 12.
    const auto errorAt = [] (double semitones)
    {
        // Turns semitones into a natural exponent: 12 give y = 0.693, where e^y is 2. The
        // reference stays in double, so the result is the error of padeExp, float rounding
        // included.
        const double y = semitones * std::log (2.0) / 12.0;
        return 1200.0 * std::log2 ((double) ZuOscPhasor::padeExp ((float) y) / std::exp (y));
    };

    // Taken from A4, this range spans notes 33 to 105.
    for (int s = -36; s <= 36; ++s)
        EXPECT_LT (std::abs (errorAt (s)), 0.06) << s;

    // The approximation falls short at these positive distances and overshoots at -48, so far-off
    // notes land slightly nearer A4. The error grows quickly, from 0.8 cents at four octaves to 41
    // at six.
    EXPECT_NEAR (errorAt (48), -0.8, 0.05);     // toward A4
    EXPECT_NEAR (errorAt (60), -6.9, 0.1);
    EXPECT_NEAR (errorAt (72), -41.0, 0.5);
    EXPECT_NEAR (errorAt (-48), 0.8, 0.05);

    // The rendered lane 0 carries that error; lane 1 (exact power) does not. At 96 kHz,
    // 60 semitones above A4 is still below Nyquist.
    PhasorRig rig (96000.0);
    // Even this close to zero detune the lanes keep a spread, 0.05 of the table's against 0.39 at
    // detune 1, so the value expected for lane 1 includes detuneFactor.
    rig.osc.oscUnits[0].synth_oscN_detune.value = 1e-8f;
    rig.start (69.0f + 60.0f);
    rig.block (32, 2);
    // Five octaves up is a factor of 32: 14080 Hz, or 0.1467 cycles per sample at 96 kHz.
    const double exact = 440.0 * 32.0 / 96000.0;
    const double detuneFactor = 1.0 + (ZuOscPhasor::laneRatios[1] - 1.0) * 0.05;
    EXPECT_NEAR (cents (rig.laneIncs[0], exact), -6.9, 0.4);
    EXPECT_NEAR (cents (rig.laneIncs[1], exact * detuneFactor), 0.0, 0.4);
}

TEST (ZuOscPhasor, UnisonLanesFollowTheDetuneTable)
{
    // Detune 1: lane k sits at 1 + (ratio_k - 1) x 0.39 of lane 0 (lane 5: +4.2 %).
    PhasorRig rig;
    rig.osc.oscUnits[0].synth_oscN_detune.value = 1.0f;
    rig.start (69.0f);
    rig.block (64, 7);

    for (int k = 1; k < 7; ++k)
    {
        // The expected value is a ratio to lane 0; dividing the two increments cancels the note's
        // own pitch. For lane 5 the ratio 1.042 is about 71 cents.
        const double expected = 1.0 + (ZuOscPhasor::laneRatios[(size_t) k] - 1.0) * 0.39;
        EXPECT_LT (std::abs (cents (rig.laneIncs[(size_t) k] / rig.laneIncs[0], expected)), 0.6) << k;
        // Channel k of shared carries lane k's increment sample by sample, and laneIncs repeats
        // its last value.
        EXPECT_FLOAT_EQ (rig.shared.getSample (k, 63), rig.laneIncs[(size_t) k]);
    }
    EXPECT_NEAR (rig.laneIncs[5] / rig.laneIncs[0], 1.042, 0.001);

    // One lane: the detune setting makes no difference.
    PhasorRig a, b;
    a.osc.oscUnits[0].synth_oscN_detune.value = 0.0f;
    b.osc.oscUnits[0].synth_oscN_detune.value = 1.0f;
    a.start (60.0f);
    b.start (60.0f);
    EXPECT_NEAR (a.meanFrequency (0.2), b.meanFrequency (0.2), 0.05);
}

TEST (ZuOscPhasor, UnisonPhasesWriteOnlyTheLanesInUse)
{
    for (const int lanes : { 3, 5, 7 })
    {
        PhasorRig rig;
        rig.start (57.0f);
        // A value outside [0, 1) marks channels that were not written. Channel 7 stays marked at
        // each lane count, since at most seven lanes run.
        rig.phase.fill (-7.0f);
        // Start phases from 0 to 0.6 set the lanes apart, so a lane advanced from another lane's
        // phase would show.
        for (int k = 0; k < 7; ++k)
            rig.lanePhases[(size_t) k] = 0.1f * (float) k;

        rig.block (100, lanes);

        for (int k = 0; k < 8; ++k)
        {
            const float* p = rig.phase.getChannelPointer ((size_t) k);
            if (k < lanes)
            {
                // Each lane advances by its own increment, wrapped into [0, 1).
                const double expected = std::fmod (0.1 * k + 100.0 * rig.laneIncs[(size_t) k], 1.0);
                // The phase is advanced before it is written, so sample 99 holds 100 increments:
                // lane 0 at 220 Hz reaches 100 x 220 / 48000 = 0.458. The tolerance covers float
                // rounding over the additions.
                EXPECT_NEAR (p[99], expected, 1e-4) << lanes << " lane " << k;
                for (int i = 0; i < 100; ++i)
                    ASSERT_TRUE (p[i] >= 0.0f && p[i] < 1.0f);
            }
            else
            {
                EXPECT_EQ (p[0], -7.0f) << lanes << " untouched channel " << k;
            }
        }
    }
}

TEST (ZuOscPhasor, SyncSourceCopiesPhasesAndIncrements)
{
    PhasorRig rig;
    rig.start (69.0f);
    rig.shared.fill (-3.0f);
    rig.block (64, 1, false, false);
    // With one lane, channels 1 and 2 of shared keep their old contents unless the phasor is a
    // sync source; then channel 1 takes the phases and channel 2 the increments. In unison the
    // same channels carry lane increments instead.
    EXPECT_EQ (rig.shared.getSample (1, 10), -3.0f);
    EXPECT_EQ (rig.shared.getSample (2, 10), -3.0f);

    rig.block (64, 1, false, true);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (rig.shared.getSample (1, i), rig.phase.getSample (0, i));
        EXPECT_EQ (rig.shared.getSample (2, i), rig.shared.getSample (0, i));
    }
}

TEST (ZuOscPhasor, DriftStaysWithinAQuarterCent)
{
    PhasorRig rig;
    rig.start (69.0f);
    float largest = 0.0f;

    // 4000 blocks of 32 samples make about 2.7 s. The drift is sampled once per block and lane,
    // and the largest magnitude is kept.
    for (int b = 0; b < 4000; ++b)
    {
        rig.block (32, 7);
        for (int k = 0; k < 7; ++k)
            largest = std::max (largest, std::abs (rig.phasor.getDrift (k)));
    }

    EXPECT_LE (largest, 0.005f);
    EXPECT_GT (largest, 0.001f);    // it does move
}

namespace
{
/** Seconds from the note start until lane 0 is within 1 cent of `targetHz` and stays there. */
double glideSeconds (PhasorRig& rig, double targetHz, float glide, double limit = 6.0)
{
    // Block length and so the resolution of the result: 2.7 ms at 48 kHz. A note without glide
    // returns one block, not 0.
    const int n = 128;
    double settledAt = -1.0;

    // Runs for the whole limit instead of stopping at the first hit, so a pitch that reaches the
    // target and leaves it again clears settledAt. The result is -1 if the last block is off
    // target, so limit has to exceed the expected glide time.
    for (int done = 0; done < (int) (limit * rig.sampleRate); done += n)
    {
        rig.block (n, 1, false, false, glide);
        const bool onTarget = std::abs (cents (rig.shared.getSample (0, n - 1) * rig.sampleRate, targetHz)) < 1.0;
        if (onTarget && settledAt < 0.0)
            settledAt = (done + n) / rig.sampleRate;
        else if (! onTarget)
            settledAt = -1.0;
    }

    return settledAt;
}
} // namespace

TEST (ZuOscPhasor, GlideTimesInBothPortamentoModes)
{
    struct Case { const char* what; int mode; float glide; float from, to; double seconds; };
    // In mode 1 the time does not depend on the interval, and half the amount gives 3.5 x 7 / 63 =
    // 0.39 s. In mode 0 a semitone takes 0.157 s at full amount, so an octave takes 1.89 s, and
    // half the amount halves that.
    const Case cases[] = {
        { "fixed time, full amount",   1, 1.0f, 57.0f, 69.0f, 3.5 },
        { "fixed time, any distance",  1, 1.0f, 68.0f, 69.0f, 3.5 },
        { "fixed time, half amount",   1, 0.5f, 57.0f, 69.0f, 3.5 * (8.0 - 1.0) / 63.0 },
        { "per semitone, an octave",   0, 1.0f, 57.0f, 69.0f, 12.0 * 0.15748031 },
        { "per semitone, half amount", 0, 0.5f, 57.0f, 69.0f, 6.0 * 0.15748031 },
        { "no glide",                  1, 0.0f, 57.0f, 69.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        PhasorRig rig;
        rig.g.synth_portmode = c.mode;
        rig.start (c.to, c.from);
        const double t = glideSeconds (rig, 440.0 * std::pow (2.0, (c.to - 69.0) / 12.0), c.glide);
        // One cent off already counts as arrived, so times come out a little early. From note 68
        // the pitch climbs 7.06 Hz per second and the last 0.25 Hz takes 36 ms, inside the 55 ms
        // allowed there.
        EXPECT_NEAR (t, c.seconds, 0.02 + c.seconds * 0.01) << c.what;
    }
}

TEST (ZuOscPhasor, GlideIsLinearInHertz)
{
    PhasorRig rig;
    rig.g.synth_portmode = 1;
    rig.start (69.0f, 57.0f);
    const int n = 480;   // 10 ms blocks; 3.5 s glide from 220 to 440 Hz
    std::vector<double> hz;
    // 300 blocks cover 3 s, so the recording ends before the glide does.
    for (int b = 0; b < 300; ++b)
    {
        rig.block (n, 1, false, false, 1.0f);
        // laneIncs holds the value at the block's end, so hz[b] belongs to (b + 1) x 10 ms and
        // hz[174] to 1.75 s. A glide linear in semitones would read about 311 Hz there, not 330.
        hz.push_back (rig.laneIncs[0] * 48000.0);
    }

    // Halfway through (1.75 s) the glide sits at the mean of the two frequencies.
    EXPECT_NEAR (hz[174], 330.0, 2.0);
    // After one block a linear glide has moved by 220 x 0.01 / 3.5 = 0.6 Hz, which the tolerance
    // of 1 Hz allows.
    EXPECT_NEAR (hz[0], 220.0, 1.0);
}

TEST (ZuOscPhasor, LegatoGlideMeasuresFromWhereTheGlideHadGot)
{
    PhasorRig rig;
    rig.g.synth_portmode = 0;
    rig.start (69.0f, 57.0f);   // 12 semitones: 1.89 s
    for (int b = 0; b < 100; ++b)   // about 0.27 s in
        rig.block (128, 1, false, false, 1.0f);

    // The position is a note number. It has to be read before the note change, because the glide
    // started there moves it on.
    const float reached = rig.phasor.getGlidePosition();
    EXPECT_GT (reached, 57.5f);
    EXPECT_LT (reached, 59.5f);

    // The held note was 69, yet the new glide is measured from `reached`. Measured from 69 it
    // would be 3 semitones, about 22700 samples; from at most 59.5 it is more than 94000.
    rig.phasor.startNoteChange (72.0f, 69.0f, 1.0);
    rig.block (128, 1, false, false, 1.0f);
    const double expectedSamples = std::abs (72.0 - reached) * 0.15748031 * 48000.0;
    // The block just rendered has used up 128 samples of the new glide, so they are added back.
    EXPECT_NEAR (rig.phasor.getGlideSamplesLeft() + 128, expectedSamples, 2.0);
}

// The single-lane accumulator gives what p += inc; p -= (float) (int) p gives, bit for bit,
// over increments from tiny to Nyquist and to just below a whole cycle (the subtractive wrap),
// and with one of a cycle or more among them (the truncating wrap), from a start phase inside
// and outside 0..1, for a length with a tail after the four-sample turns.
TEST (ZuOscPhasor, SingleLaneAccumulatorMatchesTheScalarWrap)
{
    // 1027 is 4 x 256 + 3, which leaves a tail of three samples.
    std::vector<float> upToNyquist (1027);
    // Mixes exact Nyquist steps, varying ones below it and a few of 1e-9, which are too small to
    // change a float phase of about 1/32 or more.
    for (size_t i = 0; i < upToNyquist.size(); ++i)
        upToNyquist[i] = i % 97 == 0 ? 0.5f : (i % 89 == 0 ? 1.0e-9f : 0.4999f * std::abs (std::sin (0.37f * (float) i)));
    auto nearCycle = upToNyquist, beyondCycle = upToNyquist;
    // The largest float below 1. Added to a phase below 1 it stays under 2, so taking off one
    // cycle is enough.
    for (size_t i = 0; i < nearCycle.size(); i += 5)
        nearCycle[i] = 0.99999994f;
    // With this step a phase of 0.5 becomes 2.25, where taking off a single cycle would leave
    // 1.25; truncation takes off 2 and leaves 0.25.
    beyondCycle[600] = 1.75f;

    for (const auto* set : { &upToNyquist, &nearCycle, &beyondCycle })
    for (const float start : { 0.0f, 0.999999f, 3.25f, -0.75f })
    {
        const auto& incs = *set;
        // The start phase is brought into [0, 1) before the first step: both 3.25 and -0.75 become
        // 0.25.
        float expectedPhase = std::isfinite (start) ? start - std::floor (start) : 0.0f;
        std::vector<float> expected (incs.size());
        for (size_t i = 0; i < incs.size(); ++i)
        {
            expectedPhase += incs[i];
            expectedPhase -= (float) (int) expectedPhase;
            expected[i] = expectedPhase;
        }

        std::vector<float> out (incs.size());
        float phase = start;
        // `phase` is passed by reference and comes back as the last phase written, ready for a
        // following call.
        ZuOscPhasor::accumulateSingle (out.data(), incs.data(), phase, (int) incs.size());
        EXPECT_EQ (phase, expectedPhase) << start;
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ (out[i], expected[i]) << "start " << start << " sample " << i;
    }
}

TEST (ZuOscPhasor, ExtremeSettingsAndRandomAutomationStayFiniteAndWrapped)
{
    // The fixed seed repeats the same sequence on each run, so the round number in a failure
    // message leads back to the same settings.
    juce::Random r (7);
    PhasorRig rig (44100.0);
    rig.modA.fill (1.0e5f);            // absurd audio-rate sources
    for (int i = 0; i < 7; ++i)
        rig.modB.setSample (0, i, -1.0e5f);

    for (int round = 0; round < 3000; ++round)
    {
        auto& row = rig.osc.oscUnits[(size_t) r.nextInt (3)];
        row.synth_oscN_oct = (float) r.nextInt (5) - 2.0f;
        row.synth_oscN_tune = { r.nextFloat() * 24.0f - 12.0f, r.nextFloat() * 2.0f - 1.0f, 1.0f, r.nextInt (24), 8, true };
        row.synth_oscN_fine = { r.nextFloat() * 2.0f - 1.0f, 1.0f, -1.0f, r.nextInt (24), r.nextInt (24), true };
        row.synth_oscN_detune = { r.nextFloat(), 1.0f, 1.0f, 9, 3, r.nextBool() };
        row.synth_oscN_tunerng = (float) r.nextInt (4);
        rig.g.synth_transp = r.nextBool() ? 24.0f : -24.0f;
        rig.g.synth_fine = r.nextFloat() * 200.0f - 100.0f;
        rig.g.pitchBend = r.nextFloat() * 2.0f - 1.0f;
        rig.g.pbrange_hi = rig.g.pbrange_lo = 48.0f;
        rig.g.synth_portmode = r.nextInt (2);
        rig.g.synth_sub_master = r.nextInt (3);
        rig.g.synth_sub_oct = r.nextInt (3);
        rig.g.synth_vib_osc1dep.value = r.nextFloat();

        // Round 0 meets this condition, so a note is started before the first block is rendered.
        if (round % 50 == 0)
            rig.start (r.nextBool() ? 127.0f : 0.0f, (float) r.nextInt (128));
        // An extreme ratio stays in force until a later multiple of 77 draws again, so most rounds
        // run with the increment pushed hard against its limits.
        if (round % 77 == 0)
            rig.phasor.setTuningRatio (r.nextBool() ? 1.0e9 : 1.0e-9);

        const int lanes = 1 + r.nextInt (7);
        const int n = 1 + r.nextInt (PhasorRig::maxBlock);
        for (int i = 0; i < n; ++i)
            rig.lfo.setSample (0, i, r.nextFloat() * 2.0f - 1.0f);

        // syncSource is set only for one lane, because its copies go to shared channels 1 and 2,
        // which hold lane increments in unison.
        rig.block (n, lanes, r.nextBool(), lanes == 1, r.nextFloat(), r.nextInt (3));

        for (int k = 0; k < lanes; ++k)
        {
            // Increments have to stay between 0 and Nyquist, both included. NaN fails either
            // comparison, so this catches it too.
            ASSERT_TRUE (rig.laneIncs[(size_t) k] >= 0.0f && rig.laneIncs[(size_t) k] <= 0.5f) << round;
            for (int i = 0; i < n; ++i)
            {
                const float p = rig.phase.getSample (k, i);
                ASSERT_TRUE (p >= 0.0f && p < 1.0f) << round << " lane " << k;
                ASSERT_TRUE (std::isfinite (rig.shared.getSample (k, i)));
            }
        }
    }

    for (const float p : rig.lanePhases)
        EXPECT_TRUE (p >= 0.0f && p < 1.0f);
}

namespace
{
/** Runs `count` oscillators two ways over blocks of the given lengths: each advancing its own
    phase (`alone`), and through the increments-only call with the phases side by side
    (`increments`, then accumulateLanes); every phase must match to the bit. */
template <typename Setup, typename Alone, typename Increments>
void expectSideBySideMatchesAlone (int count, std::initializer_list<int> blocks, Setup&& setup, Alone&& alone,
                                   Increments&& increments)
{
    std::vector<std::unique_ptr<PhasorRig>> one, together;
    // Each oscillator gets two rigs with the same setup, one for each way, so settings, start
    // phase and seed agree before the first block.
    for (int k = 0; k < count; ++k)
        for (auto* rigs : { &one, &together })
        {
            rigs->push_back (std::make_unique<PhasorRig>());
            setup (*rigs->back(), k);
        }

    // Compares representations: with == on floats, 0 and -0 would count as equal and a NaN would
    // differ from itself.
    const auto bitsOf = [] (float v) { uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    for (const int n : blocks)
    {
        // Room for four lanes, so count must not exceed 4.
        std::array<ZuOscPhasor::PhaseLane, 4> lanes {};
        int used = 0;
        for (int k = 0; k < count; ++k)
        {
            alone (*one[(size_t) k], k, n);
            auto& t = *together[(size_t) k];
            const int advanced = increments (t, k, n);
            ASSERT_EQ (advanced, n) << "oscillator " << k;
            // Points at the rig's own phase output, its increments in shared channel 0 and its
            // running phase. accumulateLanes therefore has to run after the increments are written
            // and before the next block overwrites them.
            lanes[(size_t) used++] = { t.phase.getChannelPointer (0), t.shared.getChannelPointer (0), &t.lanePhases[0], advanced };
        }
        ZuOscPhasor::accumulateLanes (lanes.data(), used);

        for (int k = 0; k < count; ++k)
        {
            const auto& a = *one[(size_t) k];
            const auto& t = *together[(size_t) k];
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (bitsOf (a.phase.getSample (0, i)), bitsOf (t.phase.getSample (0, i))) << "block " << n << " oscillator " << k << " sample " << i;
            // The carried phase is compared as well, since the next block continues from it.
            EXPECT_EQ (bitsOf (a.lanePhases[0]), bitsOf (t.lanePhases[0])) << "block " << n << " oscillator " << k;
        }
    }
}
} // namespace

// The vector section advances its four units' phases side by side; each unit must end up with
// the phases it gets when it advances alone, to the bit, whatever machine runs it: tunes apart,
// vibrato on two units, blocks of uneven length, glide.
TEST (ZuOscPhasor, VectorUnitsSideBySideMatchEachUnitAlone)
{
    constexpr float scale = 0.5f;   // the section runs its phases at twice the rate
    // The lengths include a single sample, the full 512 and several that are not multiples of
    // four; state carries across them.
    expectSideBySideMatchesAlone (4, { 256, 77, 512, 130, 1, 333 },
        [] (PhasorRig& r, int u)
        {
            // Tunes of -4, -1, 2 and 5 semitones for units 0 to 3.
            r.g.vec_osc[u].tune.value = 3.0f * (float) u - 4.0f;
            r.g.vec_osc[u].fine.value = 0.1f * (float) u;
            r.g.vibRateHz = 6.0f;
            r.g.synth_vib_osc2dep.value = 0.5f;
            r.g.synth_vib_osc4dep.value = 0.9f;
            for (int i = 0; i < PhasorRig::maxBlock; ++i)
                r.lfo.setSample (0, i, std::sin (0.01f * (float) i));
            // The same seed for both rigs of a unit gives them the same random sequence, while
            // different units get different ones.
            r.phasor.seedRandom (5 + u);
            r.start (50.0f + (float) u, 45.0f);
            // Set after start, which would otherwise reset it to zero.
            r.lanePhases[0] = 0.2f * (float) u;
        },
        [] (PhasorRig& r, int u, int n)
        {
            auto ph = r.phase.getSubBlock (0, (size_t) n);
            auto sh = r.shared.getSubBlock (0, (size_t) n);
            auto lf = r.lfo.getSubBlock (0, (size_t) n);
            auto ma = r.modA.getSubBlock (0, (size_t) n);
            r.phasor.processBlock4 (ph, ma, r.modB, sh, lf, r.lanePhases, r.laneIncs, r.osc, r.g, 0.3f, scale, 0, n, u);
        },
        [] (PhasorRig& r, int u, int n)
        {
            auto sh = r.shared.getSubBlock (0, (size_t) n);
            auto lf = r.lfo.getSubBlock (0, (size_t) n);
            auto ma = r.modA.getSubBlock (0, (size_t) n);
            // Glide, scale and unit must equal those of processBlock4 above. No phase block or
            // lanePhases goes in, so the phases are left for accumulateLanes to advance.
            return r.phasor.increments4 (ma, r.modB, sh, lf, r.laneIncs, r.osc, r.g, 0.3f, scale, n, u);
        });
}

// Likewise the phase-distortion section's two oscillators, which run compact two-channel
// shared blocks at four times the rate.
TEST (ZuOscPhasor, PdOscillatorsSideBySideMatchEachAlone)
{
    constexpr float scale = 0.25f;
    expectSideBySideMatchesAlone (2, { 256, 37, 200, 512, 3 },
        [] (PhasorRig& r, int k)
        {
            r.osc.oscUnits[(size_t) k].synth_oscN_tune.value = 5.0f * (float) k;
            r.g.vibRateHz = 5.0f;
            r.g.synth_vib_osc1dep.value = 0.3f;
            r.g.synth_vib_osc2dep.value = 0.6f;
            for (int i = 0; i < PhasorRig::maxBlock; ++i)
                r.lfo.setSample (0, i, std::sin (0.013f * (float) i));
            r.phasor.seedRandom (5 + k);
            // Here the row follows the oscillator, so k picks both the tune set above and the row
            // the note starts on.
            r.start (64.0f, 45.0f, k);
        },
        [] (PhasorRig& r, int k, int n)
        {
            auto ph = r.phase.getSubBlock (0, (size_t) n);
            auto sh = r.shared.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
            auto lf = r.lfo.getSubBlock (0, (size_t) n);
            auto ma = r.modA.getSubBlock (0, (size_t) n);
            r.phasor.processBlock3 (ph, ma, r.modB, sh, lf, r.lanePhases, r.laneIncs, r.osc, r.g, 0.4f, scale, 0, n, k, false, true);
        },
        [] (PhasorRig& r, int k, int n)
        {
            auto sh = r.shared.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
            auto lf = r.lfo.getSubBlock (0, (size_t) n);
            auto ma = r.modA.getSubBlock (0, (size_t) n);
            // The two closing flags have to match the processBlock3 call, or the two ways would
            // not run the same settings.
            return r.phasor.increments3 (ma, r.modB, sh, lf, r.laneIncs, r.osc, r.g, 0.4f, scale, n, k, false, true);
        });
}

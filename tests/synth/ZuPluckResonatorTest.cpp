/*
 * Drives the feedback loop of a plucked string directly and checks pitch, decay, limits and exact
 * sample values. Each test makes a fixture, sets the note, then tune and decay, and feeds an
 * impulse, noise or a constant through processSamples. In the loop the input and the last output
 * enter a delay line; what comes out is scaled by the feedback and averaged with the loop state to
 * give the next output. Pitch and decay are read from spectra of the result, while the last test
 * rebuilds the loop from JUCE parts.
 */
#include "synth/ZuPluckResonator.h"

#include "model/OscData.h"
#include "model/SynthGlobalData.h"
#include "tests/synth/OscEngineTestRig.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
struct StringFixture
{
    explicit StringFixture (double sampleRate) : rate (sampleRate)
    {
        string.prepare ({ rate, 512, 1 });
    }

    /** Plucks the string with a unit impulse and returns `seconds` of its output. */
    std::vector<float> pluck (double seconds)
    {
        // The length has to be at least one sample, since the impulse is written to x[0]. Blocks
        // of 512 match the size the string was prepared for, and its state carries over between
        // them.
        std::vector<float> y ((size_t) (seconds * rate));
        std::vector<float> x (y.size(), 0.0f);
        x[0] = 1.0f;
        for (size_t done = 0; done < y.size(); done += 512)
        {
            const int n = (int) std::min<size_t> (512, y.size() - done);
            string.processSamples (x.data() + done, y.data() + done, n);
        }
        return y;
    }

    double rate;
    OscData osc;
    SynthGlobalData g;
    // Declared after the settings it is built on, because members are constructed in order of
    // declaration.
    ZuPluckResonator string { osc };
};

/** Frequency of the strongest spectral line within +-60 cents of `guess`, 0.25-cent steps. */
double peakNear (const std::vector<float>& x, double rate, double guess)
{
    const WindowedSignal spectrum (x, rate);
    double best = guess, bestMag = -1.0;
    for (double c = -60.0; c <= 60.0; c += 0.25)
    {
        const double f = guess * std::exp2 (c / 1200.0);
        const double m = spectrum.magnitudeAt (f);
        if (m > bestMag)
        {
            bestMag = m;
            best = f;
        }
    }
    return best;
}

// Level of one frequency in a window given in seconds. The caller must have rendered past from +
// length; silence comes out as -400 dB.
double fundamentalDb (const std::vector<float>& y, double rate, double f, double from, double length)
{
    const auto a = (size_t) (from * rate), b = a + (size_t) (length * rate);
    const std::vector<float> part (y.begin() + (long) a, y.begin() + (long) b);
    return juce::Decibels::gainToDecibels (WindowedSignal (part, rate).magnitudeAt (f), -400.0);
}

double noteHz (double note) { return 440.0 * std::exp2 ((note - 69.0) / 12.0); }
} // namespace

TEST (ZuPluckResonatorTest, StringSoundsAtItsNoteAcrossTheKeyboard)
{
    struct Case { double rate; int note; float tune, fine; };
    // Tune and fine are both in semitones here, so 60 + 7 + 0.5 is expected at note 67.5.
    const Case cases[] = { { 48000.0, 33, 0, 0 }, { 48000.0, 45, 0, 0 }, { 48000.0, 60, 0, 0 },
                           { 48000.0, 69, 0, 0 }, { 48000.0, 84, 0, 0 }, { 48000.0, 96, 0, 0 },
                           { 44100.0, 69, 0, 0 }, { 44100.0, 100, 0, 0 }, { 96000.0, 57, 0, 0 },
                           { 48000.0, 60, 7, 0.5f }, { 48000.0, 60, -12, -0.5f } };

    for (const auto& c : cases)
    {
        StringFixture s (c.rate);
        s.string.setMidiNote (s.g, c.note);
        s.string.setTuneFine (c.tune, c.fine);
        // The feedback depends on the frequency as well as on the time, so the decay is set after
        // the tuning.
        s.string.setDacay (4.0f);

        const auto y = s.pluck (1.2);
        // Drops the first 0.2 s, the onset of the pluck, and keeps one second for the spectrum.
        const std::vector<float> tail (y.begin() + (long) (0.2 * c.rate), y.end());
        const double expected = noteHz (c.note + c.tune + c.fine);

        // The loop's losses grow with pitch and pull its resonance slightly off the phase
        // criterion the tuning solves: a few cents at the top of the keyboard.
        const double tolerance = c.note + c.tune >= 90 ? 10.0 : 2.0;
        EXPECT_NEAR (centsBetween (peakNear (tail, c.rate, expected), expected), 0.0, tolerance)
            << "note " << c.note << " tune " << c.tune << " fine " << c.fine << " at " << c.rate;
        EXPECT_NEAR (s.string.getFrequency(), expected, expected * 1.0e-5);
    }
}

TEST (ZuPluckResonatorTest, DecayTimeIsTheTimeToMinusSixtyDecibels)
{
    // At 110 Hz the averaging filter costs the fundamental under 1 dB over 4 s.
    for (const float seconds : { 0.5f, 1.0f, 4.0f })
    {
        StringFixture s (48000.0);
        s.string.setMidiNote (s.g, 45);
        const float fb = s.string.setDacay (seconds);
        // The signal passes the feedback once per period, seconds x frequency times in all, and is
        // to end at a thousandth, e to the power of -6.9078. For 1 s at 110 Hz the factor is about
        // 0.939, and 0.939 to the power of 110 is about 0.001.
        EXPECT_FLOAT_EQ (fb, std::exp (-6.9077554f / (seconds * s.string.getFrequency())));

        const auto y = s.pluck (seconds + 0.35);
        // The two windows lie exactly one decay time apart, so their difference is the drop over
        // that time.
        const double drop = fundamentalDb (y, 48000.0, 110.0, 0.05, 0.25)
                          - fundamentalDb (y, 48000.0, 110.0, 0.05 + seconds, 0.25);
        EXPECT_NEAR (drop, 60.0, 2.0) << seconds << " s";
    }
}

TEST (ZuPluckResonatorTest, ZeroDecayLetsNothingCirculate)
{
    StringFixture s (48000.0);
    s.string.setMidiNote (s.g, 60);
    EXPECT_EQ (s.string.setDacay (0.0f), 0.0f);
    EXPECT_EQ (s.string.setDacay (-3.0f), 0.0f);
    // Zero, negative and NaN times all give zero feedback, so a bad setting mutes the loop instead
    // of making it grow. Even the impulse is not heard: it enters through the line, whose output
    // is multiplied by 0.
    EXPECT_EQ (s.string.setDacay (std::nanf ("")), 0.0f);

    // Nothing returns from the line, and the loop state (0 here) only halves each sample.
    const auto y = s.pluck (0.05);
    for (size_t i = 0; i < y.size(); ++i)
        EXPECT_EQ (y[i], 0.0f);
}

TEST (ZuPluckResonatorTest, NoteAndDelayAreLimited)
{
    StringFixture s (48000.0);
    s.string.setMidiNote (s.g, -5);
    EXPECT_EQ (s.string.getMidiNote(), 0);
    s.string.setMidiNote (s.g, 200);
    EXPECT_EQ (s.string.getMidiNote(), 127);

    s.string.setMidiNote (s.g, 0);
    // Note 0 lowered by 400 semitones would need a line far longer than the 48000 samples there
    // are, one second at this rate; raised by as much, it would need next to none.
    EXPECT_LE (s.string.setTuneFine (-200.0f, -200.0f), (float) s.string.getMaximumDelay());
    EXPECT_GE (s.string.setTuneFine (200.0f, 200.0f), 0.0f);
    EXPECT_TRUE (std::isfinite (s.string.setTuneFine (std::nanf (""), 1.0f)));
    EXPECT_EQ (s.string.getMaximumDelay(), 48000);
}

TEST (ZuPluckResonatorTest, EmptyBlockChangesNothingAndResetKeepsOnlyTheLoopState)
{
    StringFixture s (48000.0);
    s.string.setMidiNote (s.g, 60);
    s.string.setDacay (2.0f);
    // 480 samples are more than two periods of note 60, about 183 samples each, so the ones have
    // come back round and left a loop state to check.
    std::vector<float> ones (480, 1.0f), y (480);
    s.string.processSamples (ones.data(), y.data(), 480);

    const float state = s.string.getLoopState();
    // With a state of 0 the comparisons below would prove nothing.
    ASSERT_NE (state, 0.0f);
    float dummy = 0.0f;
    s.string.processSamples (&dummy, &dummy, 0);
    EXPECT_EQ (s.string.getLoopState(), state);

    // After reset: line and last output empty, so with a zero input y = 0 and s = 0.5 state.
    s.string.reset();
    float in = 0.0f, out = 0.0f;
    s.string.processSamples (&in, &out, 1);
    EXPECT_FLOAT_EQ (out, 0.5f * state);
}

TEST (ZuPluckResonatorTest, ExtremeInputStaysFiniteAndDecaysToExactZero)
{
    for (const double rate : { 22050.0, 48000.0, 192000.0 })
    {
        StringFixture s (rate);
        s.string.setMidiNote (s.g, 127);
        // 127 + 12 + 1.5 is about 27 kHz, a period of under two samples at 48 kHz, which pushes
        // the delay towards its lower end.
        s.string.setTuneFine (12.0f, 1.5f);
        s.string.setDacay (4.0f);

        juce::Random r (7);
        std::vector<float> x (4096), y (4096);
        for (auto& v : x)
            v = (r.nextFloat() * 2.0f - 1.0f) * 100000.0f;
        // All 4096 samples go in at once, eight times the block size given to prepare.
        s.string.processSamples (x.data(), y.data(), (int) x.size());
        for (auto v : y)
            ASSERT_TRUE (std::isfinite (v));

        // Quiet input: the loop decays, then is flushed to exact zeros (no denormal tail).
        s.string.setDacay (0.5f);
        std::fill (x.begin(), x.end(), 0.0f);
        // Runs about 12 s of silence. The output is overwritten each time, so the zeros are
        // checked in the last block.
        for (int b = 0; b < (int) (12.0 * rate / 4096.0); ++b)
            s.string.processSamples (x.data(), y.data(), (int) x.size());
        for (auto v : y)
            ASSERT_EQ (v, 0.0f) << rate;
        EXPECT_EQ (s.string.getLoopState(), 0.0f);
    }
}

// The loop's delay line against JUCE's linearly interpolating delay line run the same way
// (push, smoothed delay, pop): the same samples bit for bit, through a retune to a delay with
// another whole part and fraction, and over blocks of uneven length.
TEST (ZuPluckResonator, LineMatchesJuceDelayLineSampleForSample)
{
    StringFixture f (48000.0);
    f.string.setMidiNote (f.g, 57);
    f.string.setDacay (2.0f);

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> line;
    juce::dsp::FirstOrderTPTFilter<double> smoother;
    const juce::dsp::ProcessSpec spec { f.rate, 512, 1 };
    line.setMaximumDelayInSamples (f.string.getMaximumDelay());
    line.prepare (spec);
    smoother.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    smoother.prepare (spec);
    smoother.setCutoffFrequency (0.5);
    // Starts the smoother at the current delay; from 0 it would glide up at its 0.5 Hz cutoff and
    // the two lines would read different places.
    smoother.reset ((double) f.string.getDelayLength());

    float last = 0.0f, state = f.string.getLoopState();
    std::vector<float> x (512), y (512);
    int t = 0;

    for (int block = 0; block < 60; ++block)
    {
        if (block == 10)
        {
            f.string.setTuneFine (7.0f, 0.3f);
            // A retune takes effect at once and does not glide, so the reference smoother has to
            // jump to the new length too.
            smoother.reset ((double) f.string.getDelayLength());
        }

        // Every third block has 512 samples, the others between 98 and 156, so the block edges
        // keep shifting against the string's period.
        const int n = block % 3 == 0 ? 512 : 97 + block;
        // A loud tone for 200 samples, then a quiet one. t runs on across blocks, so the input has
        // no break at their edges.
        for (int i = 0; i < n; ++i, ++t)
            x[(size_t) i] = t < 200 ? std::sin (0.3f * (float) t) : 1.0e-3f * std::sin (0.01f * (float) t);
        f.string.processSamples (x.data(), y.data(), n);

        const float limit = (float) f.string.getMaximumDelay();
        for (int i = 0; i < n; ++i)
        {
            // One step of the loop: input plus last output goes in, the delayed sample is scaled
            // by the feedback and averaged with the state, and the result becomes both last output
            // and state. They are kept as two variables because a reset of the string clears the
            // first but not the second.
            const float v = x[(size_t) i] + last;
            const auto d = (float) smoother.processSample (0, (double) f.string.getDelayLength());
            line.pushSample (0, v);
            line.setDelay (juce::jlimit (0.0f, limit, d));
            const float s = 0.5f * (f.string.getFeedback() * line.popSample (0) + state);
            state = last = s;
            ASSERT_EQ (y[(size_t) i], s) << "block " << block << ", sample " << i;
        }
        // The string flushes values below 1.0e-8 at the end of a block, so the reference has to do
        // it at the same point to stay equal bit for bit.
        last = std::abs (last) < 1.0e-8f ? 0.0f : last;
        state = std::abs (state) < 1.0e-8f ? 0.0f : state;
        smoother.snapToZero();
    }
}

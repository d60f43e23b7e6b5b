/*
 * Checks a comb filter followed by a 20 Hz lowpass and a make-up gain, as used for the pick
 * position of a plucked string. Noise, sines and silence go through processSamples, and the output
 * is held against JUCE's own delay line and first-order filter or against the notch and peak that
 * the delay predicts. The filter must be prepared before a delay is set, and its line and lowpass
 * keep their contents between blocks, so the last test carries one filter and its reference
 * through a whole series of settings.
 */
#include "synth/ZuPluckPosFilter.h"

#include "tests/synth/OscEngineTestRig.h"

#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <vector>

namespace
{
// The phase comes from the sample index in double, not from a running sum, so no error builds up
// over long signals.
std::vector<float> sine (double f, double rate, int n)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) std::sin (juce::MathConstants<double>::twoPi * f * i / rate);
    return x;
}

// The start index must lie below the size of the vector, or the division is by zero.
double rmsFrom (const std::vector<float>& y, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < y.size(); ++i)
        sum += (double) y[i] * y[i];
    return std::sqrt (sum / (double) (y.size() - from));
}
} // namespace

TEST (ZuPluckPosFilterTest, ZeroDelayGivesTheTwoMakeUpGains)
{
    // delayed-only: 11.5 x lowpass (x); otherwise 9 x lowpass (2x).
    for (const bool delayedOnly : { true, false })
    {
        ZuPluckPosFilter comb;
        comb.prepare ({ 48000.0, 512, 1 });
        comb.setDelayInSamples (0.0f);
        comb.delayedOnly = delayedOnly;

        // JUCE's first-order filter is a lowpass unless told otherwise. With no delay the delayed
        // sample equals the input, so the comb passes x in one mode and x + x in the other.
        juce::dsp::FirstOrderTPTFilter<float> reference;
        reference.prepare ({ 48000.0, 512, 1 });
        reference.setCutoffFrequency (20.0f);

        juce::Random r (3);
        std::vector<float> x (512), y (512);
        for (auto& v : x)
            v = r.nextFloat() * 2.0f - 1.0f;
        comb.processSamples (x.data(), y.data(), 512);

        for (size_t i = 0; i < x.size(); ++i)
        {
            const float expected = delayedOnly ? 11.5f * reference.processSample (0, x[i])
                                               : 9.0f * reference.processSample (0, 2.0f * x[i]);
            ASSERT_NEAR (y[i], expected, 1.0e-5f) << i;
        }
    }
}

TEST (ZuPluckPosFilterTest, CombNotchesTheOddMultiplesOfHalfItsRate)
{
    // Delay D: x + x[n - D] cancels at rate / (2D) and doubles at rate / D.
    const double rate = 48000.0;
    const float delay = 60.0f;
    ZuPluckPosFilter comb;
    comb.prepare ({ rate, 512, 1 });
    comb.setDelayInSamples (delay);

    auto levelAt = [&] (double f)
    {
        // Clears the line and the lowpass, so that the second sine is not measured together with
        // what the first left behind.
        comb.reset();
        auto x = sine (f, rate, 24000);
        std::vector<float> y (x.size());
        comb.processSamples (x.data(), y.data(), (int) x.size());
        // The first quarter second is skipped while the 20 Hz lowpass settles. The remaining 12000
        // samples hold 100 periods at 400 Hz and 200 at 800 Hz, so no partial period skews the
        // level.
        return rmsFrom (y, 12000);
    };

    const double notch = levelAt (rate / (2.0 * delay));            // 400 Hz
    const double peak = levelAt (rate / delay);                     // 800 Hz
    // The peak carries twice the amplitude through a lowpass an octave lower; compare in dB.
    EXPECT_LT (juce::Decibels::gainToDecibels (notch / peak), -40.0);
}

TEST (ZuPluckPosFilterTest, DelayIsLimitedAndIgnoredBeforePrepare)
{
    ZuPluckPosFilter comb;
    comb.setDelayInSamples (100.0f);
    EXPECT_EQ (comb.getDelayInSamples(), 0.0f);

    comb.prepare ({ 48000.0, 512, 1 });
    // 14400 samples are 0.3 s. At 2000 Hz the same time would be 600 samples, yet the limit there
    // is 1000.
    EXPECT_EQ (comb.getMaximumDelay(), 14400);
    comb.setDelayInSamples (1.0e9f);
    EXPECT_EQ (comb.getDelayInSamples(), 14400.0f);
    comb.setDelayInSamples (-4.0f);
    EXPECT_EQ (comb.getDelayInSamples(), 0.0f);
    // A NaN passes through ordinary comparisons as false, so it needs a defined result before it
    // can be used as a read position.
    comb.setDelayInSamples (std::nanf (""));
    EXPECT_EQ (comb.getDelayInSamples(), 0.0f);

    ZuPluckPosFilter slow;
    slow.prepare ({ 2000.0, 512, 1 });
    EXPECT_EQ (slow.getMaximumDelay(), 1000);

    std::vector<float> x (512, 100000.0f), y (512);
    comb.setDelayInSamples (14400.0f);
    comb.processSamples (x.data(), y.data(), 512);
    for (auto v : y)
        ASSERT_TRUE (std::isfinite (v));
}

// The comb and lowpass are kept inline, and a silent filter skips its blocks: the output must
// equal a delay line and a TPT lowpass run sample by sample, bit for bit, through bursts,
// silences longer than the line (where the skipping starts), delay changes, both modes, and
// in place or not.
TEST (ZuPluckPosFilterTest, MatchesDelayLineAndLowpassSampleBySample)
{
    constexpr double rate = 4000.0;     // a 1200-sample line, so silences outlast it quickly
    ZuPluckPosFilter filter;
    filter.prepare ({ rate, 512, 1 });
    const int maxDelay = filter.getMaximumDelay();

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> line;
    line.setMaximumDelayInSamples (maxDelay);
    line.prepare ({ rate, 512, 1 });
    juce::dsp::FirstOrderTPTFilter<float> lowpass;
    lowpass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    lowpass.prepare ({ rate, 512, 1 });
    lowpass.setCutoffFrequency (20.0f);

    struct Step { int blocks; bool noise; float delay; bool delayedOnly; bool inPlace; };
    // At 97 samples a block, 40 silent blocks are 3880 samples and 30 are 2910, both longer than
    // the 1200-sample line. The delays include 0, fractions that need interpolation and 1199.5,
    // close to the limit. The final noise block checks that a filter which has been skipping picks
    // up again correctly.
    const Step steps[] = { { 3, true, 37.25f, false, true }, { 40, false, 37.25f, false, true },
                           { 2, true, 0.0f, false, false }, { 30, false, 1199.5f, true, false },
                           { 5, true, 600.75f, true, true }, { 40, false, 3.5f, false, true },
                           { 1, true, 3.5f, false, true } };

    juce::Random random (11);
    std::vector<float> in (97), out (97), expected (97);
    for (const auto& step : steps)
    {
        // Neither line is cleared between steps, so a new delay reads samples written under the
        // old one.
        filter.setDelayInSamples (step.delay);
        filter.delayedOnly = step.delayedOnly;
        line.setDelay (step.delay);

        for (int b = 0; b < step.blocks; ++b)
        {
            for (size_t i = 0; i < in.size(); ++i)
            {
                const float x = step.noise ? 2.0f * random.nextFloat() - 1.0f : 0.0f;
                in[i] = x;
                // Pushing before popping makes a delay of 0 return the current sample.
                line.pushSample (0, x);
                const float d = line.popSample (0);
                expected[i] = step.delayedOnly ? 11.5f * lowpass.processSample (0, d)
                                               : 9.0f * lowpass.processSample (0, x + d);
            }
            // Tiny lowpass states are flushed once per block, as in the filter; at another point
            // the tails would differ in their last bits.
            lowpass.snapToZero();

            if (step.inPlace)
            {
                out = in;
                filter.processSamples (out.data(), out.data(), (int) out.size());
            }
            else
            {
                // Filling the output with ones exposes a skipped block that fails to write its
                // zeros.
                std::fill (out.begin(), out.end(), 1.0f);
                filter.processSamples (in.data(), out.data(), (int) out.size());
            }

            for (size_t i = 0; i < in.size(); ++i)
                ASSERT_EQ (std::bit_cast<juce::uint32> (out[i]), std::bit_cast<juce::uint32> (expected[i]))
                    << "delay " << step.delay << ", block " << b << ", sample " << i;
        }
    }
}

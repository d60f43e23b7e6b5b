/*
 * Drives a low-pass, a high shelf and a fractional sample delay with synthetic signals and checks
 * the output against worked numbers or against a second instance fed the same samples. Frequency
 * checks pass a filter's per-sample call to responseDB as a lambda; block checks run the in-place
 * path beside a per-sample twin. The objects are stateful, so twins must see the same settings and
 * the same sample order to stay comparable. The delay tests that expect exact sample values share
 * DelayRig and countingInput.
 */
#include "dsp/LpLin.h"
#include "dsp/ZuHighShelf.h"
#include "dsp/ZuSampleDelay.h"

#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

/** Gain in dB of a per-sample filter at a frequency: a sine is run for a second and the
    level of its last half second measured. */
double responseDB (const std::function<float (float)>& filter, double hz)
{
    // One second of samples, 48000. The filter keeps its state between calls, so the first 24000
    // outputs are left out of the sum to let the start-up transient, or the tail of an earlier
    // measurement, die away.
    const int n = (int) rate;
    double sumSquares = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const auto x = (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate);
        const double y = filter (x);
        if (i >= n / 2)
            sumSquares += y * y;
    }

    const double rms = std::sqrt (sumSquares / (n / 2));
    // A unit sine has an RMS of 1 / sqrt (2), so the factor turns RMS back into amplitude and an
    // unchanged sine reads 0 dB. At a whole number of Hz the half second holds whole periods of
    // the squared sine, so no partial period skews the mean. A silent filter would give minus
    // infinity.
    return 20.0 * std::log10 (rms * std::sqrt (2.0));
}
} // namespace

//==============================================================================
struct ShelfCase
{
    float gainDB;
    double hz, expectedDB;
};

class ZuHighShelfResponseTest : public ::testing::TestWithParam<ShelfCase>
{
};

TEST_P (ZuHighShelfResponseTest, MatchesTheWorkedResponse)
{
    const auto c = GetParam();
    ZuHighShelf<float> shelf;
    shelf.prepare ({ rate, 512, 2 });
    shelf.setInitialState (400.0f, 1.0f, c.gainDB);

    // Runs on channel 1, so a per-sample path that worked only for channel 0 would show up here.
    EXPECT_NEAR (responseDB ([&] (float x) { return shelf.processSample (x, 1); }, c.hz), c.expectedDB, 0.3);
}

// At 0 dB the shelf is not transparent: band / q adds a +6 dB bump at the corner.
INSTANTIATE_TEST_SUITE_P (Shelves, ZuHighShelfResponseTest,
                          ::testing::Values (ShelfCase { 0.0f, 400.0, 6.02 }, ShelfCase { 0.0f, 50.0, 0.0 },
                                             ShelfCase { 0.0f, 15000.0, 0.0 }, ShelfCase { -12.0f, 50.0, -5.9 },
                                             ShelfCase { -12.0f, 4000.0, -12.0 }, ShelfCase { -12.0f, 15000.0, -12.0 },
                                             ShelfCase { 12.0f, 50.0, 6.8 }, ShelfCase { 12.0f, 400.0, 18.3 },
                                             ShelfCase { 12.0f, 15000.0, 12.0 }));

TEST (ZuHighShelfTest, CornersAboveRateOverPiActAsIfPlacedThere)
{
    ZuHighShelf<float> high, atClamp;
    for (auto* s : { &high, &atClamp })
        s->prepare ({ rate, 512, 2 });
    // At 48 kHz, rate / pi is about 15279 Hz, so 20000 Hz lies above the limit and the other
    // corner sits on it. Both shelves get the same ramp from the same start, so their outputs can
    // be compared at each sample.
    high.setInitialState (20000.0f, 1.0f, -6.0f);
    atClamp.setInitialState ((float) (rate / juce::MathConstants<double>::pi), 1.0f, -6.0f);

    for (int i = 0; i < 1000; ++i)
    {
        const float x = (i % 37) / 37.0f - 0.5f;
        ASSERT_FLOAT_EQ (high.processSample (x, 0), atClamp.processSample (x, 0)) << i;
    }
}

TEST (ZuHighShelfTest, DegenerateSettingsStayFinite)
{
    ZuHighShelf<float> shelf;
    shelf.prepare ({ rate, 512, 2 });
    shelf.setSampleRate (0.0f);   // ignored
    // A q of zero is the degenerate case here, since the band term is divided by it.
    shelf.setInitialState (400.0f, 0.0f, 12.0f);

    float y = 0.0f;
    // Alternating signs put full-scale energy at Nyquist. Only the last output is checked: a NaN
    // or infinity that entered the recursive state would normally still be there after 10000
    // samples.
    for (int i = 0; i < 10000; ++i)
        y = shelf.processSample (i % 2 == 0 ? 1.0f : -1.0f, 0);
    EXPECT_TRUE (std::isfinite (y));

    shelf.reset();
    EXPECT_EQ (shelf.processSample (0.0f, 0), 0.0f);
}

// The block path is the per-sample path with its states held in locals: the same samples
// bit for bit over several blocks, on either channel, and the peak of input and output.
TEST (ZuHighShelfTest, InPlaceBlocksMatchSampleBySample)
{
    for (const int channel : { 0, 1 })
    {
        ZuHighShelf<float> perSample, inPlace;
        for (auto* s : { &perSample, &inPlace })
        {
            s->prepare ({ rate, 512, 2 });
            s->setInitialState (2500.0f, 0.7f, -9.0f);
        }

        std::vector<float> data (200), reference (200);
        int t = 0;
        // The lengths include a single sample and an odd count, and t runs on across the blocks,
        // so state that was not written back from the locals at the end of one block shows up as a
        // mismatch in the next.
        for (const int n : { 200, 1, 63, 128 })
        {
            float peak = 0.0f;
            for (int i = 0; i < n; ++i, ++t)
            {
                const float x = std::sin (0.37f * (float) t) + ((t % 11) == 0 ? 0.8f : 0.0f);
                data[(size_t) i] = x;
                reference[(size_t) i] = perSample.processSample (x, channel);
                // Tracks the larger of input and output magnitude, because processInPlace
                // overwrites data and must return the peak over both.
                peak = juce::jmax (peak, std::abs (x), std::abs (reference[(size_t) i]));
            }

            EXPECT_EQ (inPlace.processInPlace (data.data(), n, channel), peak);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (data[(size_t) i], reference[(size_t) i]) << "channel " << channel << ", sample " << i;
        }
    }
}

// A shelf at rest skips blocks of +0 input; the blocks must still equal the per-sample path
// bit for bit (signs of zeros included), on the way into silence, on -0 input, and after it.
TEST (ZuHighShelfTest, SilentBlocksAtRestMatchSampleBySample)
{
    for (const float gainDB : { 0.0f, -9.0f, 10.0f })
    {
        ZuHighShelf<float> perSample, inPlace;
        for (auto* s : { &perSample, &inPlace })
        {
            s->prepare ({ rate, 512, 2 });
            s->setInitialState (2000.0f, 1.0f, gainDB);
        }

        struct Step { int n; int kind; };   // kind 0: +0, 1: -0, 2: signal, 3: reset both
        std::vector<float> data (256), reference (256);
        int t = 0;
        // The order matters: silence from rest, -0 input, a signal, then a long silence entered
        // with the filter still ringing, where skipping too early would cut the tail. After each
        // reset the shelf is at rest again and meets +0 or -0 first.
        for (const Step step : { Step { 64, 0 }, Step { 7, 1 }, Step { 100, 2 }, Step { 256, 0 }, Step { 0, 3 },
                                 Step { 33, 0 }, Step { 5, 2 }, Step { 0, 3 }, Step { 64, 1 }, Step { 64, 0 } })
        {
            if (step.kind == 3)
            {
                perSample.reset();
                inPlace.reset();
                continue;
            }

            float peak = 0.0f;
            for (int i = 0; i < step.n; ++i, ++t)
            {
                const float x = step.kind == 0 ? 0.0f : step.kind == 1 ? -0.0f : std::sin (0.21f * (float) t);
                data[(size_t) i] = x;
                reference[(size_t) i] = perSample.processSample (x, 0);
                peak = juce::jmax (peak, std::abs (x), std::abs (reference[(size_t) i]));
            }

            EXPECT_EQ (inPlace.processInPlace (data.data(), step.n, 0), peak);
            // Compares bit patterns because == treats +0 and -0 as equal. In the message, t
            // already stands past the block, so t - step.n + i is the running sample index: the
            // signal block ends at t = 171 and starts at 71.
            for (int i = 0; i < step.n; ++i)
                ASSERT_EQ (std::bit_cast<juce::uint32> (data[(size_t) i]), std::bit_cast<juce::uint32> (reference[(size_t) i]))
                    << gainDB << " dB, sample " << t - step.n + i;
        }
    }
}

//==============================================================================
TEST (LpLinTest, SilentUntilConfiguredThenALowPass)
{
    LpLin<float> lowPass;
    lowPass.prepare ({ rate, 512, 2 });
    // prepare alone is not enough: until a cutoff is set, the output is zero whatever the input.
    EXPECT_EQ (lowPass.processSample (1.0f, 0), 0.0f);

    lowPass.setCutoff (1000.0f);
    const auto filter = [&] (float x) { return lowPass.processSample (x, 0); };
    EXPECT_NEAR (responseDB (filter, 50.0), 0.0, 0.05);
    EXPECT_NEAR (responseDB (filter, 1000.0), -3.01, 0.1);
    // Ten times the cutoff is one decade up, where a two-pole slope has fallen by about 40 dB and
    // a one-pole slope by only about 20, so the bound also checks the order of the filter.
    EXPECT_LT (responseDB (filter, 10000.0), -38.0);
}

TEST (LpLinTest, ProcessesEachChannelOfABlockWithItsOwnState)
{
    LpLin<float> lowPass;
    lowPass.prepare ({ rate, 512, 2 });
    lowPass.setQ (2.0f);
    lowPass.setCutoff (500.0f);

    // A step on the left and silence on the right: state shared between the channels would leak
    // the step into the right. 256 samples are about 5.3 ms, more than two periods of 500 Hz,
    // enough for the left to rise well past 0.5.
    std::vector<float> left (256, 1.0f), right (256, 0.0f);
    float* channels[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<float> block (channels, 2, 256);
    lowPass.process (juce::dsp::ProcessContextReplacing<float> (block));

    EXPECT_GT (left.back(), 0.5f);
    EXPECT_EQ (right.back(), 0.0f);
}

TEST (LpLinTest, CutoffsAtOrAboveNyquistStayStable)
{
    for (const float hz : { 24000.0f, 30000.0f, 1.0e6f })
    {
        LpLin<float> lowPass;
        lowPass.prepare ({ rate, 512, 2 });
        lowPass.setCutoff (hz);

        float y = 0.0f, peak = 0.0f;
        for (int i = 0; i < 48000; ++i)
        {
            y = lowPass.processSample (i % 3 == 0 ? 1.0f : -0.5f, 0);
            // std::max (peak, NaN) returns peak, so a NaN would not show in the peak. The finite
            // check on the last output covers that, while the bound of 10 catches growth that is
            // still finite.
            peak = std::max (peak, std::abs (y));
        }
        EXPECT_TRUE (std::isfinite (y)) << hz;
        EXPECT_LT (peak, 10.0f) << hz;
    }
}

//==============================================================================
namespace
{
/** A delay at a sample rate of 1024 Hz, where fractional sample delays are exact in binary. */
struct DelayRig
{
    explicit DelayRig (int bufferLength = 64)
    {
        delay.initialise (bufferLength, 2, 0);
        delay.prepare ({ 1024.0, 64, 2 });
    }

    std::vector<float> run (float delaySamples, const std::vector<float>& input)
    {
        // Dividing by 1024 changes only the exponent, so 3.25 samples reaches the delay without
        // rounding. In a rig that is used again, this setting starts a glide from the previous
        // delay instead of a jump.
        delay.setDelaySec (delaySamples / 1024.0f);
        std::vector<float> out;
        for (const float x : input)
        {
            // The glide moves one step per sample and is advanced before the read, so each output
            // uses the delay of its own sample.
            delay.advanceGlide();
            out.push_back (delay.processSample (x, 0));
        }
        return out;
    }

    ZuSampleDelay<float> delay;
};

// Whole numbers from 1 to 17, starting 1, 2, 5, 10, 17, 9. None is zero, so a read from a cleared
// part of the line stands out, and weights in quarters or halves stay exact.
std::vector<float> countingInput (int n)
{
    std::vector<float> v;
    for (int i = 0; i < n; ++i)
        v.push_back ((float) (i * i % 17) + 1.0f);
    return v;
}
} // namespace

TEST (ZuSampleDelayTest, FractionalReadInterpolatesBehindTheWritePosition)
{
    struct Case
    {
        float delaySamples;
        int older;   // lag of the first neighbour; the second is one further back
        float weightOfOlder;
    };
    // The read follows the write: below one sample the lag is d, from one sample on it is d - 1.
    for (const auto c : { Case { 0.25f, 0, 0.25f }, Case { 3.25f, 2, 0.25f }, Case { 1.0f, 0, 0.0f }, Case { 10.5f, 9, 0.5f } })
    {
        SCOPED_TRACE (c.delaySamples);
        DelayRig rig;
        const auto x = countingInput (40);
        const auto y = rig.run (c.delaySamples, x);

        // The largest reach is ten samples back (10.5 gives lags 9 and 10), so from 20 on both
        // neighbours are real input. For 3.25 at n = 20: 0.75 * x[18] + 0.25 * x[17] = 0.75 * 2 +
        // 0.25 * 1 = 1.75.
        for (int n = 20; n < 40; ++n)
            ASSERT_FLOAT_EQ (y[(size_t) n], (1.0f - c.weightOfOlder) * x[(size_t) (n - c.older)] + c.weightOfOlder * x[(size_t) (n - c.older - 1)]) << n;
    }
}

TEST (ZuSampleDelayTest, DelaysBeyondTheLineHoldAtItsOldestSample)
{
    // The interpolation partner of the last offset would be the newest sample; the delay
    // stays at the line's oldest sample instead.
    DelayRig rig (16);
    const auto x = countingInput (100);
    // A line of 16 holds lags 0 to 15, and a delay of 16 already reads lag 15. The rig is reused,
    // so the later delays are glided to, but the glide starts at 16 and only rises, so the read
    // stays at lag 15. By sample 40 nothing from the previous run is left in the line.
    for (const float d : { 16.0f, 16.5f, 200.0f })
    {
        SCOPED_TRACE (d);
        const auto y = rig.run (d, x);
        for (int n = 40; n < 100; ++n)
            ASSERT_EQ (y[(size_t) n], x[(size_t) (n - 15)]) << n;
    }
}

TEST (ZuSampleDelayTest, FirstSettingJumpsLaterOnesGlideOverSeventyMilliseconds)
{
    ZuSampleDelay<float> delay;
    delay.initialise (4096, 2, 128);
    delay.prepare ({ 48000.0, 512, 2 });

    delay.setDelaySec (0.01f);
    delay.advanceGlide();
    EXPECT_EQ (delay.getDelaySec(), 0.01f);

    delay.setDelaySec (0.02f);
    // Seventy milliseconds at 48 kHz are 3360 steps. One step short, the delay must still be below
    // the target; the last step must land on 0.02f exactly, without leftover rounding from the
    // steps before.
    for (int i = 0; i < 3359; ++i)
        delay.advanceGlide();
    EXPECT_LT (delay.getDelaySec(), 0.02f);
    EXPECT_GT (delay.getDelaySec(), 0.0199f);
    delay.advanceGlide();
    EXPECT_EQ (delay.getDelaySec(), 0.02f);
}

TEST (ZuSampleDelayTest, ZeroDelayLeavesTheBlockButFeedsTheLine)
{
    ZuSampleDelay<float> delay;
    delay.initialise (64, 2, 0);
    delay.prepare ({ 1024.0, 64, 2 });

    std::vector<float> left = countingInput (32), right (32, 0.5f);
    const auto originalLeft = left;
    float* channels[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<float> block (channels, 2, 32);

    delay.setDelaySec (0.0f);
    delay.process (juce::dsp::ProcessContextReplacing<float> (block));
    EXPECT_EQ (left, originalLeft);

    // The fed samples are there when a delay is set: 5 samples (a lag of 4) reach back into them.
    delay.setDelaySec (5.0f / 1024.0f);
    // The second block's input is all zeros, so a non-zero first output can only come from samples
    // stored during the zero-delay block. That holds on both channels, as the right one was fed
    // 0.5 throughout.
    std::vector<float> next (32, 0.0f), nextRight (32, 0.0f);
    float* nextChannels[] = { next.data(), nextRight.data() };
    juce::dsp::AudioBlock<float> nextBlock (nextChannels, 2, 32);
    delay.process (juce::dsp::ProcessContextReplacing<float> (nextBlock));
    EXPECT_GT (delay.getDelaySec(), 0.0f);
    EXPECT_NE (next[0], 0.0f);
    EXPECT_NE (nextRight[0], 0.0f);
}

TEST (ZuSampleDelayTest, UninitialisedDelayIsSilent)
{
    ZuSampleDelay<float> delay;
    // Setting a delay before initialise and prepare must be accepted, and processing then gives
    // zero instead of passing the input through.
    delay.setDelaySec (0.001f);
    EXPECT_EQ (delay.processSample (1.0f, 0), 0.0f);
}

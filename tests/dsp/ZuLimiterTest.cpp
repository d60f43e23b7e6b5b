/*
 * Checks the limiter's look-ahead delay, gain reduction and release on synthetic signals, and that
 * blocking does not change its output. The fixture prepares a limiter, applies the settings and
 * feeds vectors through it block by block. The limiter keeps its delay line and envelope from one
 * run to the next, so tests that expect unchanged audio first settle it on silence, while tests of
 * the gain reduction may start cold. Look-ahead is counted in samples, so expected positions in
 * the output are input positions plus that count.
 */
#include "dsp/ZuLimiter.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
// 10^(-0.4 / 20), the linear gain for the threshold that the fixture sets.
constexpr float ceiling = 0.954993f;   // -0.4 dB

/** A limiter set up as the synthesiser sets it: 2 ms attack, 100 ms release, -0.4 dB. */
struct LimiterFixture
{
    // The look-ahead follows from the attack time and the rate: 0.002 s at 48 kHz is 96 samples.
    explicit LimiterFixture (double rate, int maxBlock = 512, int channels = 2)
    {
        limiter.prepare ({ rate, (juce::uint32) maxBlock, (juce::uint32) channels });
        limiter.setAtkSec (0.002f);
        limiter.setRelSec (0.1f);
        limiter.setThreshDB (-0.4f);
    }

    /** Runs the signal through in blocks of the given size and returns the output. */
    std::vector<float> run (const std::vector<float>& left, const std::vector<float>& right, int blockSize)
    {
        std::vector<float> outL = left, outR = right;
        for (size_t start = 0; start < outL.size(); start += (size_t) blockSize)
        {
            // The last block may be shorter: 24000 samples in blocks of 512 end with one of 448.
            const auto n = std::min ((size_t) blockSize, outL.size() - start);
            float* channels[] = { outL.data() + start, outR.data() + start };
            juce::dsp::AudioBlock<float> block (channels, 2, n);
            limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        // The return value carries the left channel only, so the right one is kept here until the
        // next run overwrites it.
        lastRight = outR;
        return outL;
    }

    std::vector<float> run (const std::vector<float>& signal, int blockSize = 512)
    {
        return run (signal, signal, blockSize);
    }

    /** Lets the envelope settle at the ceiling on silence. */
    void settle (double rate)
    {
        run (std::vector<float> ((size_t) rate, 0.0f));
    }

    ZuLimiter limiter;
    std::vector<float> lastRight;
};
} // namespace

struct LookAheadCase
{
    double rate;
    int samples;
};

class ZuLimiterLookAheadTest : public ::testing::TestWithParam<LookAheadCase>
{
};

TEST_P (ZuLimiterLookAheadTest, DelaysByTheLookAheadAndPassesQuietInputUnchanged)
{
    const auto param = GetParam();
    LimiterFixture f (param.rate);
    EXPECT_EQ (f.limiter.getLookAheadSamples(), param.samples);
    f.settle (param.rate);

    std::vector<float> signal (2048, 0.0f);
    // Both samples stay below the ceiling of about 0.955, so the gain must be exactly 1 and the
    // comparison can be exact. Blocks of 333 samples make the delay carry audio across block
    // borders.
    signal[100] = 0.9f;
    signal[101] = -0.5f;
    const auto out = f.run (signal, 333);

    for (size_t i = 0; i < out.size(); ++i)
    {
        const float expected = i >= (size_t) param.samples ? signal[i - (size_t) param.samples] : 0.0f;
        ASSERT_EQ (out[i], expected) << i;
        ASSERT_EQ (f.lastRight[i], expected) << i;
    }
}

TEST_P (ZuLimiterLookAheadTest, FullScaleInputSettlesAtTheCeiling)
{
    const auto param = GetParam();
    LimiterFixture f (param.rate);

    const auto out = f.run (std::vector<float> ((size_t) param.rate / 2, 1.0f));
    EXPECT_NEAR (out.back(), ceiling, 1.0e-6);
    EXPECT_NEAR (f.lastRight.back(), ceiling, 1.0e-6);
    // The delay line starts empty, so the first outputs are zeros and not early input.
    for (size_t i = 0; i < (size_t) param.samples; ++i)
        ASSERT_EQ (out[i], 0.0f);
}

// 768 kHz would ask for 1536 samples of look-ahead: it is held at the line's 1023 rather
// than folding through the line's index mask to 512.
INSTANTIATE_TEST_SUITE_P (Rates, ZuLimiterLookAheadTest,
                          ::testing::Values (LookAheadCase { 44100.0, 88 }, LookAheadCase { 48000.0, 96 },
                                             LookAheadCase { 96000.0, 192 }, LookAheadCase { 768000.0, 1023 }));

TEST (ZuLimiterTest, SpikeIsCaughtAheadOfTimeAndReleasedAfterwards)
{
    constexpr double rate = 48000.0;
    LimiterFixture f (rate);
    f.settle (rate);

    std::vector<float> signal (24000, 0.1f);
    constexpr size_t spike = 1000;
    // The spike needs a gain of about 0.955 / 4 = 0.239. The surrounding 0.1 then drops to about
    // 0.024, well under the 0.05 that the checks below allow.
    signal[spike] = 4.0f;
    const auto out = f.run (signal);
    constexpr size_t L = 96;

    // Untouched until the spike enters the delay; the gain then falls while it is still
    // inside...
    EXPECT_EQ (out[spike - 1], 0.1f);
    EXPECT_LT (out[spike + 10], 0.1f);
    EXPECT_LT (out[spike + L - 1], 0.1f * 0.5f);
    // ...so the spike itself leaves at about the ceiling.
    EXPECT_LT (out[spike + L], ceiling * 1.02f);
    EXPECT_GT (out[spike + L], ceiling * 0.95f);
    // The held peak keeps the gain down for up to L samples after it, then it recovers.
    EXPECT_LT (out[spike + 2 * L - 1], 0.1f * 0.5f);
    // About 0.48 s remain after the spike, nearly five release times.
    EXPECT_NEAR (out.back(), 0.1f, 1.0e-6);
}

TEST (ZuLimiterTest, ExtremeInputStaysFiniteAndBelowTheCeilingOnceTheGainHasCaughtUp)
{
    LimiterFixture f (48000.0);
    juce::Random random (42);
    std::vector<float> signal (48000);
    for (auto& s : signal)
        s = (random.nextFloat() * 2.0f - 1.0f) * 100000.0f;
    // Two neighbouring peaks of opposite sign swing over the whole range within one sample, at the
    // largest level the noise can reach.
    signal[5000] = 100000.0f;
    signal[5001] = -100000.0f;

    const auto out = f.run (signal, 517);
    // The first 200 outputs are left out: 96 of them are the empty delay, and after that the gain
    // is still coming down from its starting value.
    for (size_t i = 200; i < out.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (out[i])) << i;
        ASSERT_LT (std::abs (out[i]), ceiling * 1.02f) << i;
    }
}

TEST (ZuLimiterTest, ThresholdAtMinusHundredMutes)
{
    LimiterFixture f (48000.0);
    // Converted like any other level, -100 dB would be a gain of 1e-5 and leave 5e-6 of the input;
    // the setting has to give a true 0.
    f.limiter.setThreshDB (-100.0f);
    EXPECT_EQ (f.limiter.getThreshGain(), 0.0f);

    const auto out = f.run (std::vector<float> (4096, 0.5f));
    for (const float s : out)
        ASSERT_EQ (s, 0.0f);
}

TEST (ZuLimiterTest, ResetClearsTheDelayOnlyAfterProcessing)
{
    LimiterFixture f (48000.0);
    f.settle (48000.0);
    // Fills the delay line with 0.5, so that anything reset leaves behind would show in the first
    // 96 outputs below.
    f.run (std::vector<float> (1000, 0.5f));

    f.limiter.reset();
    const auto out = f.run (std::vector<float> (200, 0.5f));
    for (size_t i = 0; i < 96; ++i)
        ASSERT_EQ (out[i], 0.0f) << i;
    // The first new sample arrives after the full look-ahead and unchanged, so reset must not
    // leave the gain lowered for input below the ceiling.
    EXPECT_EQ (out[96], 0.5f);
}

TEST (ZuLimiterTest, ZeroLookAheadMeansNoDelay)
{
    LimiterFixture f (48000.0);
    f.limiter.setAtkSec (0.0f);
    EXPECT_EQ (f.limiter.getLookAheadSamples(), 0);
    f.settle (48000.0);

    std::vector<float> signal (64, 0.0f);
    signal[10] = 0.5f;
    const auto out = f.run (signal);
    // The impulse leaves at the index where it entered, so a delay of 0 must return the current
    // sample and not one a whole buffer old.
    EXPECT_EQ (out[10], 0.5f);
    for (size_t i = 0; i < out.size(); ++i)
    {
        if (i != 10)
        {
            ASSERT_EQ (out[i], 0.0f) << i;
        }
    }
}

TEST (ZuLimiterTest, MonoBlockIsDelayedAndLimitedOnItsOnlyChannel)
{
    LimiterFixture f (48000.0, 512, 1);
    std::vector<float> signal (24000, 2.0f);

    for (size_t start = 0; start < signal.size(); start += 512)
    {
        // The block holds a single channel pointer, so reading or writing a second channel would
        // go beyond the array.
        float* channels[] = { signal.data() + start };
        juce::dsp::AudioBlock<float> block (channels, 1, std::min<size_t> (512, signal.size() - start));
        f.limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    EXPECT_EQ (signal[95], 0.0f);
    // An input of 2.0 needs a gain of about 0.477 to sit at the ceiling; half a second is enough
    // to reach it.
    EXPECT_NEAR (signal.back(), ceiling, 1.0e-6);
}

TEST (ZuLimiterTest, BlockSizeAndAlignmentDoNotChangeTheOutput)
{
    juce::Random random (7);
    std::vector<float> left (6000), right (6000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        // The left channel can exceed the ceiling in the first 300 of every 1500 samples, so the
        // gain falls and recovers several times. The right channel stays below the ceiling by
        // itself.
        left[i] = (random.nextFloat() * 2.0f - 1.0f) * (i % 1500 < 300 ? 3.0f : 0.5f);
        right[i] = (random.nextFloat() * 2.0f - 1.0f) * 0.8f;
    }

    // Prepared for 256-sample blocks, then fed odd sizes and one block longer than prepared.
    LimiterFixture reference (48000.0, 256);
    const auto expectedL = reference.run (left, right, 256);
    const auto expectedR = reference.lastRight;

    for (const int blockSize : { 1, 7, 129, 6000 })
    {
        SCOPED_TRACE (blockSize);
        // A new limiter for each size, prepared like the reference, so that all runs start from
        // the same state.
        LimiterFixture f (48000.0, 256);
        const auto outL = f.run (left, right, blockSize);
        for (size_t i = 0; i < outL.size(); ++i)
        {
            ASSERT_FLOAT_EQ (outL[i], expectedL[i]) << i;
            ASSERT_FLOAT_EQ (f.lastRight[i], expectedR[i]) << i;
        }
    }

    // The same block starting one float off a 16-byte boundary.
    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<float> padded (storage, 2, 6001);
    // Starting at sample 1 moves both channel pointers four bytes on from the start of their rows.
    auto misaligned = padded.getSubBlock (1, 6000);
    for (size_t i = 0; i < left.size(); ++i)
    {
        misaligned.setSample (0, (int) i, left[i]);
        misaligned.setSample (1, (int) i, right[i]);
    }
    LimiterFixture f (48000.0, 6000);
    f.limiter.process (juce::dsp::ProcessContextReplacing<float> (misaligned));
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_FLOAT_EQ (misaligned.getSample (0, (int) i), expectedL[i]) << i;
        ASSERT_FLOAT_EQ (misaligned.getSample (1, (int) i), expectedR[i]) << i;
    }
}

TEST (ZuLimiterTest, BypassedContextKeepsTheDelayedUnlimitedAudio)
{
    LimiterFixture f (48000.0);
    std::vector<float> signal (512, 2.0f);
    float* channels[] = { signal.data() };
    juce::dsp::AudioBlock<float> block (channels, 1, signal.size());
    juce::dsp::ProcessContextReplacing<float> context (block);
    // Bypass drops the gain but not the delay: 2.0 is twice the ceiling and still comes out
    // unchanged, 96 samples late. The signal therefore keeps its timing when bypass is switched.
    context.isBypassed = true;
    f.limiter.process (context);

    EXPECT_EQ (signal[95], 0.0f);
    EXPECT_EQ (signal[96], 2.0f);
    EXPECT_EQ (signal[511], 2.0f);
}

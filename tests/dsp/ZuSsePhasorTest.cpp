/*
 * Drives the phasor through whole blocks and compares the written ramp and the phase left behind
 * with values computed in double precision. The tests share one order of calls: a frequency set
 * before prepare holds from the first sample, while one set after it ramps from block to block.
 * Output samples carry the phase offset, whereas getCurPhasePos reports the phase without it, so
 * the two are checked separately. TestBuffer supplies padded memory at either alignment, and
 * phaseDistance makes comparisons safe around the wrap.
 */
#include "dsp/ZuSsePhasor.h"
#include "tests/dsp/DspTestHelpers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>

using vantor::test::specAt;

namespace
{
/** Distance of two phases on the circle, so 0.99999 and 0.00001 count as close. */
double phaseDistance (double a, double b)
{
    // Both phases must lie in 0..1. For 0.99999 and 0.00001, d is 0.99998 and the way round
    // through the wrap is 0.00002, which is returned.
    const double d = std::abs (a - b);
    return std::min (d, 1.0 - d);
}

// Largest phase distance accepted against the double-precision reference; float gets more room
// because its rounding adds up over thousands of samples.
template <typename T>
constexpr double tolerance()
{
    return std::is_same_v<T, float> ? 2.0e-4 : 1.0e-9;
}

/** A padded buffer whose first output sample lies on a 16-byte boundary, or one float off it. */
template <typename T>
struct TestBuffer : vantor::test::Buffer<T>
{
    // The base is constructed first, so block exists when view is cut from it. The eight spare
    // samples leave room for the one-sample shift and for checking that nothing is written past
    // the view.
    TestBuffer (int numChannels, int numSamples, bool misaligned)
        : vantor::test::Buffer<T> (numChannels, numSamples + 8),
          view (this->block.getSubBlock (misaligned ? 1 : 0, (size_t) numSamples))
    {
    }

    T at (int channel, int i) const { return view.getSample (channel, i); }

    // Refers to the samples in block without owning them, so it is valid only as long as this
    // buffer.
    juce::dsp::AudioBlock<T> view;
};
} // namespace

template <typename T>
using ZuSsePhasorTest = vantor::test::SampleTypeTest<T>;

TYPED_TEST_SUITE (ZuSsePhasorTest, vantor::test::SampleTypes);

TYPED_TEST (ZuSsePhasorTest, OneHertzRunsOneCyclePerSecondStartingOneIncrementIn)
{
    using T = TypeParam;
    ZuSsePhasor<T> phasor;
    phasor.setFrequency (T (1));
    phasor.prepare (specAt (48000.0));

    TestBuffer<T> buffer (1, 480, false);
    phasor.process (buffer.view, 480);
    EXPECT_NEAR (buffer.at (0, 0), 1.0 / 48000.0, 1.0e-9);

    // With the block above this makes 100 x 480 = 48000 samples, exactly one cycle at 1 Hz.
    // Rounding may leave the phase just below 1 or just above 0, hence the distance on the circle.
    for (int block = 1; block < 100; ++block)
        phasor.process (buffer.view, 480);

    EXPECT_LT (phaseDistance (phasor.getCurPhasePos(), 0.0), tolerance<T>());
}

struct RampCase
{
    double sampleRate;
    // Number of process calls, the empty one included, until the new frequency is fully reached.
    int steps;
};

TYPED_TEST (ZuSsePhasorTest, FrequencyChangeSpreadsOverOneStepPerBlock)
{
    using T = TypeParam;

    for (const auto rc : { RampCase { 44100.0, 13 }, RampCase { 48000.0, 14 }, RampCase { 96000.0, 28 } })
    {
        SCOPED_TRACE (rc.sampleRate);
        ZuSsePhasor<T> phasor;
        phasor.prepare (specAt (rc.sampleRate));
        // Must come after prepare, or there would be no ramp to observe. The getter returns the
        // target at once, even though the increment is still on its way.
        phasor.setFrequency (T (2));
        EXPECT_EQ (phasor.getFrequency(), T (2));

        // An empty block writes nothing and keeps the phase, but still takes a ramp step.
        TestBuffer<T> buffer (1, 4, false);
        buffer.view.fill (T (-1));
        phasor.process (buffer.view, 0);
        EXPECT_EQ (buffer.at (0, 0), T (-1));
        EXPECT_EQ (phasor.getCurPhasePos(), T (0));

        const double target = 2.0 / rc.sampleRate;
        // Starts at 2 because the empty block took the first step. At 44100 Hz, blocks 2 to 12
        // must stay below the target and block 13 must reach it.
        for (int block = 2; block <= rc.steps; ++block)
        {
            const double before = phasor.getCurPhasePos();
            phasor.process (buffer.view, 4);
            // Mean increment over the four samples. The phase stays below 0.003 in the whole test,
            // so no wrap can spoil the difference.
            const double used = (phasor.getCurPhasePos() - before) / 4.0;

            if (block < rc.steps)
                EXPECT_LT (used, target * 0.999) << "block " << block;
            else
                EXPECT_NEAR (used, target, target * 1.0e-3) << "block " << block;
        }
    }
}

TYPED_TEST (ZuSsePhasorTest, SettersLimitTheirInput)
{
    using T = TypeParam;
    ZuSsePhasor<T> phasor;

    phasor.setFrequency (T (-3));
    EXPECT_EQ (phasor.getFrequency(), T (3));
    // NaN is ignored and the previous value kept; a negative frequency, as above, loses its sign.
    phasor.setFrequency (std::numeric_limits<T>::quiet_NaN());
    EXPECT_EQ (phasor.getFrequency(), T (3));

    phasor.setPhaseOffset (T (1.5));
    EXPECT_EQ (phasor.getPhaseOffset(), T (0.9999));
    phasor.setPhaseOffset (T (-0.2));
    EXPECT_EQ (phasor.getPhaseOffset(), T (0));

    phasor.setBpm (T (5));
    EXPECT_EQ (phasor.getBpm(), T (10));

    phasor.setFrequency (T (1));
    // A rate of 500 Hz is taken as 1000 Hz, giving a factor of 0.001 instead of 0.002.
    phasor.prepare (specAt (500.0));
    EXPECT_NEAR (phasor.getPhaseIncFactor(), 1.0 / 1000.0, 1.0e-9);
}

TYPED_TEST (ZuSsePhasorTest, SyncPlacesThePhaseOnTheHostTimelineOnlyWhenSynced)
{
    using T = TypeParam;
    ZuSsePhasor<T> phasor;
    phasor.setFrequency (T (1));
    phasor.prepare (specAt (48000.0));
    phasor.setBpm (T (120));
    phasor.setPos (T (0.7));

    phasor.syncToHost (2.5);
    EXPECT_EQ (phasor.getCurPhasePos(), T (0.7));

    phasor.setSyncedState (T (1));
    // The position counts in beats: 2.5 beats at 120 BPM last 1.25 s, which at 1 Hz is 1.25
    // cycles, so the phase is 0.25.
    phasor.syncToHost (2.5);
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.25, 1.0e-6);

    // Before the timeline's start the phase still wraps upwards: -0.25 cycles becomes 0.75.
    phasor.syncToHost (-0.5);
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.75, 1.0e-6);
}

/** Every mode against the defining formula, over aligned, misaligned and odd-sized blocks. */
struct ModeCase
{
    bool oneshot;
    double offset;
    double frequency;
};

TYPED_TEST (ZuSsePhasorTest, EveryModeMatchesTheRampFormulaWhateverTheAlignment)
{
    using T = TypeParam;
    const ModeCase modes[] = { { false, 0.0, 437.0 }, { false, 0.3, 437.0 }, { true, 0.0, 100.0 }, { true, 0.6, 100.0 } };
    const int sizes[] = { 1, 3, 4, 7, 64, 513 };
    // The float 0.9999f lies about 1.7e-8 below the decimal 0.9999, more than the 1e-9 tolerance
    // for double, so the reference has to use the stored value.
    const double ceiling = static_cast<double> (0.9999f);   // the one-shot ceiling, as stored

    for (const auto mode : modes)
    {
        for (const int size : sizes)
        {
            std::vector<T> results[2];
            double finalPhase[2] {};

            for (const bool misaligned : { false, true })
            {
                SCOPED_TRACE (testing::Message() << "oneshot " << mode.oneshot << " offset " << mode.offset
                                                 << " size " << size << " misaligned " << misaligned);
                ZuSsePhasor<T> phasor;
                phasor.setFrequency (T (mode.frequency));
                phasor.prepare (specAt (48000.0));
                phasor.setOneshotState (mode.oneshot);
                phasor.setPhaseOffset (T (mode.offset));

                // Computed in T, so the reference steps by the same rounded increment; a
                // double-precision one would drift from a float phasor with each sample.
                const double inc = static_cast<double> (T (mode.frequency) * (T (1) / T (48000)));
                double p = 0.0;
                TestBuffer<T> buffer (1, size, misaligned);

                // Enough blocks for the one-shot ramp to reach its ceiling.
                const int numBlocks = std::max (2, 600 / size + 2);
                // At 100 Hz the ceiling is reached after 480 samples; size 64, for example, runs
                // 11 blocks or 704 samples.
                for (int block = 0; block < numBlocks; ++block)
                {
                    phasor.process (buffer.view, size);

                    for (int k = 0; k < size; ++k)
                    {
                        p += inc;
                        double expected = std::fmod (p + mode.offset, 1.0);
                        // One-shot limits the ramp before wrapping the offset sum: with offset 0.6
                        // it holds at 1.5999, which comes out as 0.5999.
                        if (mode.oneshot)
                            expected = mode.offset == 0.0 ? std::min (p, ceiling)
                                                          : std::fmod (std::min (p + mode.offset, mode.offset + 0.9999), 1.0);
                        ASSERT_LT (phaseDistance (buffer.at (0, k), expected), tolerance<T>()) << "block " << block << " sample " << k;
                        results[misaligned].push_back (buffer.at (0, k));
                    }

                    // Carries the phase into the next block without the offset, as the phasor
                    // does.
                    p = mode.oneshot ? std::min (p, ceiling) : std::fmod (p, 1.0);
                    ASSERT_LT (phaseDistance (phasor.getCurPhasePos(), p), tolerance<T>());
                }

                finalPhase[misaligned] = phasor.getCurPhasePos();
            }

            ASSERT_EQ (results[0].size(), results[1].size());
            // Alignment may change the result by far less than the float tolerance against the
            // formula allows.
            for (size_t i = 0; i < results[0].size(); ++i)
                ASSERT_LT (phaseDistance (results[0][i], results[1][i]), 1.0e-6) << "sample " << i;
            EXPECT_LT (phaseDistance (finalPhase[0], finalPhase[1]), 1.0e-6);
        }
    }
}

// A block nobody reads is skipped with advance; the phase must end where process leaves it,
// to the bit, in every mode, over block lengths around the stretch and group sizes and while
// the frequency ramps between blocks.
TYPED_TEST (ZuSsePhasorTest, AdvanceLeavesThePhaseWhereProcessLeavesIt)
{
    using T = TypeParam;
    const ModeCase modes[] = { { false, 0.0, 437.0 }, { false, 0.3, 5.3 }, { true, 0.0, 100.0 }, { true, 0.6, 100.0 } };
    const int sizes[] = { 0, 1, 3, 63, 64, 65, 256, 513 };

    for (const auto mode : modes)
    {
        ZuSsePhasor<T> rendered, skipped;
        for (auto* p : { &rendered, &skipped })
        {
            p->setFrequency (T (mode.frequency));
            p->prepare (specAt (48000.0));
            p->setOneshotState (mode.oneshot);
            p->setPhaseOffset (T (mode.offset));
        }

        TestBuffer<T> buffer (1, 513, false);
        for (int block = 0; block < 400; ++block)
        {
            // Since 37 and 8 share no factor, the changes fall on every block length in turn. The
            // 37 blocks between them outlast the 14-step ramp at 48 kHz, so both moving and
            // settled increments are covered.
            if (block % 37 == 0)
                for (auto* p : { &rendered, &skipped })
                    p->setFrequency (T (mode.frequency * (1.0 + 0.013 * (block % 5))));

            const int n = sizes[block % 8];
            rendered.process (buffer.view, n);
            skipped.advance (n);
            const T a = rendered.getCurPhasePos(), b = skipped.getCurPhasePos();
            // Compares bytes because == would accept 0 and -0 as equal.
            ASSERT_EQ (std::memcmp (&a, &b, sizeof (T)), 0)
                << "oneshot " << mode.oneshot << " offset " << mode.offset << " block " << block;
        }
    }
}

TYPED_TEST (ZuSsePhasorTest, OneshotHoldsBelowTheTopShiftedByTheOffset)
{
    using T = TypeParam;
    ZuSsePhasor<T> phasor;
    phasor.setFrequency (T (1000));
    phasor.prepare (specAt (48000.0));
    phasor.setOneshotState (true);
    phasor.setPhaseOffset (T (0.5));

    TestBuffer<T> buffer (1, 96, false);
    // A cycle takes 48 samples, so a free-running phasor would wrap twice here. The first sample
    // is 0.5 + 1/48 = 0.521.
    phasor.process (buffer.view, 96);

    EXPECT_GT (buffer.at (0, 0), T (0.5));
    EXPECT_LT (buffer.at (0, 0), T (0.53));
    EXPECT_NEAR (buffer.at (0, 95), 0.4999, 1.0e-6);   // wrapped once through 0, then held

    phasor.process (buffer.view, 96);
    for (int i = 0; i < 96; ++i)
        EXPECT_NEAR (buffer.at (0, i), 0.4999, 1.0e-6);
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.9999, 1.0e-6);
}

TYPED_TEST (ZuSsePhasorTest, StereoShiftsTheSecondChannelByTheWidth)
{
    using T = TypeParam;
    ZuSsePhasor<T> phasor;
    phasor.setFrequency (T (300));
    phasor.prepare (specAt (48000.0));
    phasor.setOneshotState (true);   // has no effect on the stereo form
    phasor.setWidth (T (0.5));
    // setWidth stores half its argument; setWidth2 below takes the shift in cycles directly.
    ASSERT_EQ (phasor.getWidth(), T (0.25));

    TestBuffer<T> stereo (2, 400, false);
    phasor.processStereo (stereo.view, 400);
    int wraps = 0;   // channel 0 runs free although one-shot is on
    for (int i = 1; i < 400; ++i)
        wraps += stereo.at (0, i) < stereo.at (0, i - 1) ? 1 : 0;
    // A cycle is 160 samples, so 400 samples hold 2.5 cycles and two wraps.
    EXPECT_EQ (wraps, 2);
    for (int i = 0; i < 400; ++i)
        ASSERT_LT (phaseDistance (stereo.at (1, i), std::fmod (stereo.at (0, i) + 0.25, 1.0)), 1.0e-6);

    phasor.setWidth2 (T (0));
    phasor.processStereo (stereo.view, 400);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ (stereo.at (1, i), stereo.at (0, i));

    // A negative width still writes channel 1: a quarter cycle behind is three quarters ahead.
    phasor.setWidth2 (T (-0.25));
    phasor.processStereo (stereo.view, 400);
    for (int i = 0; i < 400; ++i)
        ASSERT_LT (phaseDistance (stereo.at (1, i), std::fmod (stereo.at (0, i) + 0.75, 1.0)), 1.0e-6);

    TestBuffer<T> mono (1, 16, false);
    mono.block.fill (T (-1));
    phasor.setWidth2 (T (0.25));
    // With a single channel the shifted copy has nowhere to go and must be left out despite the
    // nonzero width.
    phasor.processStereo (mono.view, 16);
    EXPECT_GE (mono.at (0, 0), T (0));
    EXPECT_EQ (mono.block.getSample (0, 16), T (-1));   // nothing beyond the block
}

/*
 * Checks the phasor, a ramp from 0 to 1 that repeats at a set frequency, for each sample type in
 * the shared list. The tests compare block output with closed formulas or with a second phasor run
 * sample by sample. The running phase persists between calls, while the offset and the width only
 * shift what is written out. A frequency set without smoothing applies at once; otherwise the
 * increment ramps to its target over 480 samples at 48 kHz. Since 0 and 1 are the same point, some
 * checks measure distance around the circle.
 */
#include "dsp/ZuPhasor.h"
#include "tests/dsp/DspTestHelpers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using zu::zudsp::ZuPhasor;
using vantor::test::Buffer;
using vantor::test::specAt;

template <typename T>
using ZuPhasorTest = vantor::test::SampleTypeTest<T>;

TYPED_TEST_SUITE (ZuPhasorTest, vantor::test::SampleTypes);

TYPED_TEST (ZuPhasorTest, FirstSampleIsTheEntryPhaseAndWrapsAreReported)
{
    using T = TypeParam;
    ZuPhasor<T> phasor;
    phasor.prepare (specAt (48000.0));
    phasor.setFrequencyWithoutSmooth (T (1));

    Buffer<T> buffer (1, 512);
    EXPECT_FALSE (phasor.process (buffer.block, 512));
    EXPECT_EQ (buffer.block.getSample (0, 0), T (0));
    EXPECT_NEAR (buffer.block.getSample (0, 1), 1.0 / 48000.0, 1.0e-9);
    // The phase after a block is that of the next sample to be written, 512 steps on, and not that
    // of the last one written.
    EXPECT_NEAR (phasor.getCurPhasePos(), 512.0 / 48000.0, 1.0e-6);

    // 93.75 Hz is exactly one cycle per 512 samples: back where it started, no wrap reported.
    phasor.reset();
    phasor.setFrequencyWithoutSmooth (T (93.75));
    EXPECT_FALSE (phasor.process (buffer.block, 512));
    const double reached = phasor.getCurPhasePos();
    // Rounding may leave the phase just below 1 or just above 0, so the shorter way round is
    // compared.
    EXPECT_LT (std::min (reached, 1.0 - reached), 1.0e-6);

    phasor.setPos (T (0.9));
    // 100 samples at 93.75 Hz advance the phase by about 0.195, which takes it from 0.9 past 1.
    EXPECT_TRUE (phasor.process (buffer.block, 100));

    // An empty block writes nothing and reports no wrap.
    buffer.block.fill (T (-1));
    EXPECT_FALSE (phasor.process (buffer.block, 0));
    EXPECT_EQ (buffer.block.getSample (0, 0), T (-1));
}

TYPED_TEST (ZuPhasorTest, OffsetShiftsTheOutputButNotTheRunningPhase)
{
    using T = TypeParam;
    ZuPhasor<T> phasor;
    phasor.prepare (specAt (48000.0));
    // 480 Hz at 48 kHz is 0.01 per sample, so the 100-sample block is exactly one cycle and the
    // running phase ends where it began.
    phasor.setFrequencyWithoutSmooth (T (480));
    phasor.setPhaseOffset (T (0.3));

    Buffer<T> buffer (1, 100);
    phasor.process (buffer.block, 100);
    for (int i = 0; i < 100; ++i)
    {
        const double d = std::abs (buffer.block.getSample (0, i) - std::fmod (0.3 + i * 0.01, 1.0));
        ASSERT_LT (std::min (d, 1.0 - d), 1.0e-5) << i;   // on the circle: 0.9999996 is next to 0
    }
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.0, 1.0e-5);

    phasor.setPos (T (0.1));
    // The offset is taken off and the result wrapped: 0.1 - 0.3 = -0.2, which is 0.8 on the
    // circle.
    EXPECT_NEAR (phasor.getNonOffsetCurPhasePos(), 0.8, 1.0e-6);
}

TYPED_TEST (ZuPhasorTest, WidthShiftsChannelOne)
{
    using T = TypeParam;
    ZuPhasor<T> phasor;
    phasor.prepare (specAt (48000.0));
    phasor.setFrequencyWithoutSmooth (T (200));
    // setWidth halves its argument, so the full width of 1 puts channel 1 half a cycle away.
    // setWidth2 below takes the shift itself, in cycles.
    phasor.setWidth (T (1));
    ASSERT_EQ (phasor.getWidth(), T (0.5));

    Buffer<T> stereo (2, 256);
    phasor.process (stereo.block, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR (stereo.block.getSample (1, i), std::fmod (stereo.block.getSample (0, i) + 0.5, 1.0), 1.0e-6);

    phasor.setWidth2 (T (0));
    phasor.process (stereo.block, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (stereo.block.getSample (1, i), stereo.block.getSample (0, i));

    // Negative widths wrap into [0, 1) like any phase.
    phasor.setWidth2 (T (-0.25));
    phasor.process (stereo.block, 256);
    for (int i = 0; i < 256; ++i)
    {
        const T ch1 = stereo.block.getSample (1, i);
        ASSERT_GE (ch1, T (0));
        // A shift of -0.25 must act as 0.75; adding 0.25 back to channel 1 gives channel 0 again.
        ASSERT_NEAR (std::fmod (ch1 + 0.25, 1.0), stereo.block.getSample (0, i), 1.0e-6);
    }
}

TYPED_TEST (ZuPhasorTest, RampRunsPerSampleAndStaysInsideTheScratchForLongBlocks)
{
    using T = TypeParam;

    // Prepared for at most 8 samples (scratch of 16), then fed far longer blocks during the ramp.
    ZuPhasor<T> blockPhasor, samplePhasor;
    for (auto* p : { &blockPhasor, &samplePhasor })
    {
        p->prepare (specAt (48000.0, 8));
        p->setWidth2 (T (0.25));
        p->setFrequency (T (2000));
    }

    Buffer<T> stereo (2, 700);
    // The first block of 700 runs through the whole 480-sample ramp and 220 samples beyond it. The
    // shorter blocks then check that the phase carries on from there.
    for (const int size : { 700, 13, 1 })
    {
        SCOPED_TRACE (size);
        const double before = blockPhasor.getCurPhasePos();
        blockPhasor.process (stereo.block, size);

        for (int i = 0; i < size; ++i)
        {
            // The second phasor goes through the same ramp one sample at a time, so a block that
            // updated its increment only now and then would drift away from it.
            const T expected = samplePhasor.processSample (T (0));
            ASSERT_NEAR (stereo.block.getSample (0, i), expected, 1.0e-5) << i;
            ASSERT_NEAR (stereo.block.getSample (1, i), std::fmod (expected + 0.25, 1.0), 1.0e-5) << i;
        }
        EXPECT_NEAR (blockPhasor.getCurPhasePos(), samplePhasor.getCurPhasePos(), 1.0e-5);
        EXPECT_NE (blockPhasor.getCurPhasePos(), before);
    }

    // The increment grows sample by sample through the 480-sample ramp, then holds.
    ZuPhasor<T> phasor;
    phasor.prepare (specAt (48000.0));
    // At 2 Hz the phase covers at most 0.025 in 600 samples, so it cannot wrap and the plain
    // differences below are the increments.
    phasor.setFrequency (T (2));
    std::vector<double> increments;
    T last = phasor.processSample (T (0));
    for (int i = 0; i < 600; ++i)
    {
        const T now = phasor.processSample (T (0));
        increments.push_back (static_cast<double> (now - last));
        last = now;
    }
    EXPECT_LT (increments[0], increments[200]);
    EXPECT_LT (increments[200], increments[478]);
    EXPECT_NEAR (increments[479], 2.0 / 48000.0, 1.0e-8);
    EXPECT_NEAR (increments[599], 2.0 / 48000.0, 1.0e-8);
}

TYPED_TEST (ZuPhasorTest, SyncVariantsJumpGlideOrCorrectDrift)
{
    using T = TypeParam;
    ZuPhasor<T> phasor;
    phasor.prepare (specAt (48000.0));
    phasor.setFrequencyWithoutSmooth (T (1));
    phasor.setBpm (T (120));

    // Host position 0 gives the host phase 0; nothing moves while unsynced.
    phasor.setPos (T (0.5));
    // The phase stays at 0.5 although the host phase is 0, because the synced state has not been
    // set yet.
    phasor.syncToHost (0.0);
    EXPECT_EQ (phasor.getCurPhasePos(), T (0.5));
    phasor.setSyncedState (T (1));

    struct Case
    {
        int variant;
        double start, expected;
    };
    // Variant 1 jumps to the host phase from anywhere. Variant 2 moves only 0.015 towards it from
    // 0.5, but lands on it from 0.005. Variant 3 corrects a deviation of 0.0005 and leaves one of
    // 0.1 alone.
    const Case cases[] = {
        { 1, 0.5, 0.0 },        { 1, 0.3, 0.0 },
        { 2, 0.5, 0.485 },      { 2, 0.005, 0.0 },
        { 3, 0.0005, 0.0 },     { 3, 0.1, 0.1 },
    };

    for (const auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << "variant " << c.variant << " from " << c.start);
        // Each case sets its own start, so the result of the one before has no influence.
        phasor.setPos (T (c.start));
        if (c.variant == 1)
            phasor.syncToHost (0.0);
        else if (c.variant == 2)
            phasor.syncToHost2 (0.0);
        else
            phasor.syncToHost3 (0.0);
        EXPECT_NEAR (phasor.getCurPhasePos(), c.expected, 1.0e-6);
    }

    // 120 BPM is 2 beats per second, so 2.5 beats last 1.25 s; the whole cycle drops out and 0.25
    // remains.
    phasor.syncToHost (2.5);   // 2.5 beats at 120 BPM and 1 Hz: 1.25 cycles
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.25, 1.0e-6);
}

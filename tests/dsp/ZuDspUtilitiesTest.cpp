/*
 * Checks four small DSP helpers, each for every sample type in the shared list: a slide with
 * separate rise and fall times, a two-stage smoother, a lookup table and a swing remapper.
 * Expected values are worked out from closed formulas or by hand, with tolerances where rounding
 * or table resolution matters. State carries over between the steps within a test, so the order of
 * the setter, reset and process calls there is part of what is checked.
 */
#include "dsp/zu_dsp.h"
#include "tests/dsp/DspTestHelpers.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zu::zudsp;
using vantor::test::Buffer;

template <typename T>
using ZuDspUtilitiesTest = vantor::test::SampleTypeTest<T>;

TYPED_TEST_SUITE (ZuDspUtilitiesTest, vantor::test::SampleTypes);

//==============================================================================
TYPED_TEST (ZuDspUtilitiesTest, SlideLagsAStepByItsTimeConstant)
{
    using T = TypeParam;
    ZuSlide<T> slide;
    slide.prepare ({ 48000.0, 512, 2 });
    // 0.01 s at 48 kHz is 480 samples, so each sample covers 1/480 of the remaining distance.
    // After 480 samples of a unit step that leaves (1 - 1/480)^480 of it, and the output stands
    // near 0.6325.
    slide.setSlideUp (T (0.01));
    slide.setSlideDown (T (0.01));

    Buffer<T> step (2, 480);
    step.block.fill (T (1));
    slide.processBlock (step.block, 480);
    const double expected = 1.0 - std::pow (1.0 - 1.0 / 480.0, 480.0);
    EXPECT_NEAR (step.block.getSample (0, 479), expected, 1.0e-4);
    EXPECT_NEAR (step.block.getSample (1, 479), expected, 1.0e-4);

    // Times shorter than 10 samples act as 10 samples; a fast fall beats a slow rise.
    slide.reset();
    // With the 10-sample floor the first output is 1/10 of the step, hence 0.1.
    slide.setSlideUp (T (0));
    Buffer<T> one (1, 1);
    one.block.fill (T (1));
    slide.processBlock (one.block, 1);
    EXPECT_NEAR (one.block.getSample (0, 0), 0.1, 1.0e-7);

    slide.setSlideUp (T (1));
    slide.setSlideDown (T (0));
    // The input 0 lies below the state 0.5, so the fall time applies: 0.5 - 0.5 / 10 = 0.45. With
    // the one-second rise time the state would hardly move.
    slide.setState (T (0.5), 0);
    one.block.fill (T (0));
    slide.processBlock (one.block, 1);
    EXPECT_NEAR (one.block.getSample (0, 0), 0.45, 1.0e-7);

    // An input equal to the state changes nothing; tiny states end at exactly 0.
    slide.setState (T (5e-9), 0);
    one.block.fill (T (5e-9));
    slide.processBlock (one.block, 1);
    EXPECT_EQ (one.block.getSample (0, 0), T (5e-9));
    // A plain slide would give 4.5e-9 here; the exact 0 shows that the small remainder is dropped
    // and does not decay on through ever smaller values.
    one.block.fill (T (0));
    slide.processBlock (one.block, 1);
    EXPECT_EQ (one.block.getSample (0, 0), T (0));
    one.block.fill (T (0));
    slide.processBlock (one.block, 1);
    EXPECT_EQ (one.block.getSample (0, 0), T (0));
}

//==============================================================================
TYPED_TEST (ZuDspUtilitiesTest, SmootherApproachesWithoutOvershoot)
{
    using T = TypeParam;
    ZuDynSmoother<T> smoother;
    smoother.prepare ({ 44100.0, 512, 2 });
    smoother.setBaseFreqHz (T (2));

    // The coefficient is the tangent-warped one-pole form 2t / (1 + t); for 2 Hz at 44.1 kHz it is
    // about 2.85e-4.
    const double t = std::tan (juce::MathConstants<double>::pi * 2.0 / 44100.0);
    EXPECT_NEAR (smoother.getCoef(), 2.0 * t / (1.0 + t), 1.0e-9);

    Buffer<T> block (2, 44100);
    block.block.fill (T (1));
    smoother.process (block.block);
    // Two cascaded one-pole stages with a coefficient between 0 and 1 cannot overshoot a constant
    // target, so the rise must never step back, not even by a rounding error.
    for (int i = 1; i < 44100; ++i)
        ASSERT_GE (block.block.getSample (0, i), block.block.getSample (0, i - 1));
    EXPECT_LE (block.block.getSample (0, 44099), T (1));
    EXPECT_GT (block.block.getSample (0, 44099), T (0.99));

    // With the state equal to the input the difference is 0, so the output must match exactly.
    // Channel 1 is used so that a state written to the wrong channel shows.
    smoother.setState (T (0.5), 1);
    EXPECT_EQ (smoother.processSample (T (0.5), 1), T (0.5));
}

TYPED_TEST (ZuDspUtilitiesTest, SmootherWithExternalHistoriesContinuesWhereItStopped)
{
    using T = TypeParam;
    ZuDynSmoother<T> shared, reference;
    for (auto* s : { &shared, &reference })
    {
        s->prepare ({ 48000.0, 512, 2 });
        s->setBaseFreqHz (T (50));
    }

    Buffer<T> whole (1, 200), half (1, 100);
    whole.block.fill (T (1));
    reference.process (whole.block);

    // One value per channel for each of the two stages; process reads them as its starting state
    // and writes the final state back.
    std::array<T, 2> first {}, second {};
    for (int part = 0; part < 2; ++part)
    {
        half.block.fill (T (1));
        shared.process (half.block, first, second);
        if (part == 0)
            shared.reset();   // the owner's arrays carry the history, not the smoother
    }
    // Sample 99 of the second half is sample 199 of the uninterrupted run.
    EXPECT_NEAR (half.block.getSample (0, 99), whole.block.getSample (0, 199), 1.0e-6);

    // The smoother's own stages are left at the arrays' final values: one more sample
    // continues from them.
    const T g = shared.getCoef();
    // The second stage takes the value the first stage has just reached, not its previous one;
    // swapping the two would delay the result by a sample.
    const T stage1 = first[0] + (T (1) - first[0]) * g;
    const T stage2 = second[0] + (stage1 - second[0]) * g;
    EXPECT_NEAR (shared.processSample (T (1), 0), stage2, 1.0e-6);
}

TYPED_TEST (ZuDspUtilitiesTest, SlowSmootherSettlesOnItsTarget)
{
    // At a 1 Hz corner each step is tiny: a single-precision state would stall short of a
    // delay time's target (34.938 instead of 34.96).
    using T = TypeParam;
    // Near 35 neighbouring floats are about 3.8e-6 apart. With a coefficient of about 1.4e-4, a
    // step falls below half that spacing once the distance is under roughly 0.013, and a float
    // stage stops there.
    ZuDynSmoother<T> smoother;
    smoother.prepare ({ 44100.0, 512, 2 });
    smoother.setBaseFreqHz (T (1));
    T y = 0;
    for (int i = 0; i < 44100 * 20; ++i)
        y = smoother.processSample (T (34.96), 0);
    EXPECT_NEAR (y, T (34.96), 1.0e-4);
}

TYPED_TEST (ZuDspUtilitiesTest, SmootherStaysFiniteForCornersOutsideTheAudioBand)
{
    using T = TypeParam;
    // Put straight into the formula, 30 kHz at 48 kHz gives a negative tangent of about -2.41 and
    // a coefficient of about 3.4, and -5 Hz gives a slightly negative one. Both would make the
    // recursion grow.
    for (const T hz : { T (30000), T (1.0e6), T (-5), T (0) })
    {
        SCOPED_TRACE (hz);
        ZuDynSmoother<T> smoother;
        smoother.prepare ({ 48000.0, 64, 2 });
        smoother.setBaseFreqHz (hz);
        EXPECT_GE (smoother.getCoef(), T (0));
        EXPECT_LE (smoother.getCoef(), T (1));

        T y = 0;
        // Alternating full swings are the hardest input for a coefficient above 1. Within [0, 1]
        // each stage is a weighted mean of its input and state, so the output cannot exceed
        // 100000.
        for (int i = 0; i < 1000; ++i)
            y = smoother.processSample (T (i % 2 == 0 ? 100000 : -100000), 0);
        EXPECT_TRUE (std::isfinite (y));
        EXPECT_LE (std::abs (y), T (100000));
    }
}

//==============================================================================
TYPED_TEST (ZuDspUtilitiesTest, LookupTableReadsInterpolatedClampedAndStepped)
{
    using T = TypeParam;
    ZuLookupTable<T> table;
    EXPECT_FALSE (table.isInitialised());
    EXPECT_EQ (table.get (T (0.5)), T (0));

    table.initialise (4);
    for (int i = 0; i < 4; ++i)
        table.setTableValues (i, T (10 * i));
    table.prepare();

    EXPECT_TRUE (table.isInitialised());
    EXPECT_EQ (table.getNumPoints(), 4);
    EXPECT_EQ (table.getGuardIndex(), 4);
    EXPECT_EQ (ZuLookupTable<T>::getRequiredBufferSize (4), 5);

    struct Read
    {
        double position, expected;
    };
    // Positions from 0 to 1 span the four points 0, 10, 20 and 30, so they are scaled by 3: 0.5
    // becomes index 1.5 and reads 15, and 1/6 becomes 0.5 and reads 5. Values outside the range
    // are held at the end points.
    for (const auto r : { Read { 0.5, 15 }, Read { 1, 30 }, Read { 2, 30 }, Read { -1, 0 }, Read { 1.0 / 6.0, 5 } })
        EXPECT_NEAR (table.get (T (r.position)), r.expected, 1.0e-5) << r.position;
    EXPECT_EQ (table.get (std::numeric_limits<T>::quiet_NaN()), T (0));

    table.setInterp (false);
    EXPECT_FALSE (table.getIterpState());
    // Index 1.5 is cut down to 1, not rounded to 2.
    EXPECT_EQ (table.get (T (0.5)), T (10));

    // A table filled from an array wraps to its first value through the guard.
    table.setInterp (true);
    juce::Array<T> ramp { T (1), T (2), T (3), T (4) };
    table.setTableFromArray (ramp);
    EXPECT_EQ (table.getNumPoints(), 4);
    EXPECT_EQ (table[T (1)], T (4));

    Buffer<T> positions (1, 3);
    positions.block.setSample (0, 0, T (0));
    positions.block.setSample (0, 1, T (0.5));
    positions.block.setSample (0, 2, T (1));
    table.processBlock (positions.block, 3);
    EXPECT_EQ (positions.block.getSample (0, 0), T (1));
    // Position 0.5 is index 1.5 again, halfway between the values 2 and 3.
    EXPECT_NEAR (positions.block.getSample (0, 1), 2.5, 1.0e-6);
    EXPECT_EQ (positions.block.getSample (0, 2), T (4));
}

//==============================================================================
TYPED_TEST (ZuDspUtilitiesTest, SwingerRemapsCellsByTheSwingPoint)
{
    using T = TypeParam;
    ZuSwinger<T> swinger;

    // Before the first table build every phase maps to 0.
    EXPECT_EQ (swinger.processSample (T (0.7)), T (0));

    struct Depth
    {
        double depth, swingPoint;
    };
    // Four of the rows lie on 0.3 + 1.5 * depth. Depth 0.5 would give 1.05 there but is expected
    // at exactly 1.0, so the middle setting means no swing.
    for (const auto d : { Depth { 0.5, 1.0 }, Depth { 0.49, 1.035 }, Depth { 0.51, 1.065 }, Depth { 0, 0.3 }, Depth { 1, 1.8 } })
    {
        swinger.setSwingDepth (T (d.depth));
        EXPECT_NEAR (swinger.getSwingPoint(), d.swingPoint, 1.0e-6) << d.depth;
    }

    swinger.setSwingDepthAndUpdateTable (T (0.5));
    for (double x = 0; x <= 1.0; x += 0.0371)
        EXPECT_NEAR (swinger.processSample (T (x)), x, 1.0e-6) << x;

    // Depth 1: the first step of each pair takes 1.8 steps of input time. The table meets
    // the remap's kink at the step boundary only within half a table step times its slope.
    swinger.setSwingDepthAndUpdateTable (T (1));
    // The second step of a pair has only 0.2 steps of input time left, so the remap rises with
    // slope 5 there. Half a table step of 1/511 times that slope is about 0.0049.
    const double tableTolerance = 5.0 / 511.0 / 2.0;
    struct Remap
    {
        double phase, expected;
    };
    // A step is 1/16 of the cycle and a pair 1/8. The first step ends at 1.8 / 16 = 0.1125 and
    // maps to 0.0625; the last row repeats this in the pair that starts at 0.5.
    for (const auto r : { Remap { 0.1125, 0.0625 }, Remap { 0.0625, 0.0625 / 1.8 }, Remap { 0, 0 }, Remap { 1, 1 }, Remap { 0.5 + 0.1125, 0.5625 } })
    {
        SCOPED_TRACE (r.phase);
        EXPECT_NEAR (swinger.calcSwingPosSample (T (r.phase)), r.expected, 1.0e-6);
        EXPECT_NEAR (swinger.processSample (T (r.phase)), r.expected, tableTolerance);
    }

    Buffer<T> phases (1, 2);
    phases.block.setSample (0, 0, T (0.1125));
    phases.block.setSample (0, 1, T (2));
    swinger.processBlock (phases.block, 2);
    EXPECT_NEAR (phases.block.getSample (0, 0), 0.0625, tableTolerance);
    EXPECT_NEAR (phases.block.getSample (0, 1), 1.0, 1.0e-6);
}

TYPED_TEST (ZuDspUtilitiesTest, SwingerStaysFiniteAndMonotonicForDepthsOutsideTheRange)
{
    using T = TypeParam;
    for (const T depth : { T (-0.2), T (1.1333333), T (5), std::numeric_limits<T>::quiet_NaN() })
    {
        SCOPED_TRACE (depth);
        ZuSwinger<T> swinger;
        swinger.setSwingDepthAndUpdateTable (depth);
        T last = T (-1);
        for (int i = 0; i <= 1000; ++i)
        {
            const T y = swinger.processSample (T (i) / T (1000));
            ASSERT_TRUE (std::isfinite (y));
            ASSERT_GE (y, last);
            last = y;
        }
        EXPECT_NEAR (last, 1.0, 1.0e-6);
    }
}

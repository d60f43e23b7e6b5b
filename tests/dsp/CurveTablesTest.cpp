/*
 * Checks the shared lookup curves against values worked out by hand, so a changed formula, table
 * size or read method shows up as a number. Each test obtains its tables through a
 * SharedResourcePointer and reads them as the program would, by calling a table or a curve method
 * with a position. Tolerances separate exact promises, such as end points and silence, from reads
 * that fall between sample points or use an approximation.
 */
#include "dsp/Scurve.h"
#include "dsp/Tables.h"
#include "dsp/VantorTables.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
// Needs a gain above 0, as zero would give minus infinity; the silent end of the volume curve is
// therefore compared as a plain gain.
double dB (double gain)
{
    return 20.0 * std::log10 (gain);
}
} // namespace

TEST (VantorTablesTest, MasterVolumeCurveIsSilentAtZeroUnityAtHalfAndPlusTwelveAtTop)
{
    juce::SharedResourcePointer<VantorTables> tables;
    const auto& volume = tables->table[VantorTables::masterVolume];

    EXPECT_EQ (volume (0.0f), 0.0f);
    // No sample point falls on 0.5: the read interpolates across the curve's kink there.
    EXPECT_NEAR (volume (0.5f), 1.0f, 1.0e-2);
    // 12 dB is a gain of 10^(12 / 20) = 3.981. The read at 2 expects the same value, so positions
    // past the top hold the last point instead of extrapolating.
    EXPECT_NEAR (volume (1.0f), 3.981f, 1.0e-3);
    EXPECT_NEAR (volume (2.0f), 3.981f, 1.0e-3);

    struct Point
    {
        float x;
        double decibels;
    };
    // One point on each side of the kink. The lower half gives 60 (0.5^0.2 - 1) = -7.77 dB at
    // 0.25, the upper half 12 x 0.5^1.8 = 3.45 dB at 0.75.
    for (const auto p : { Point { 0.25f, -7.77 }, Point { 0.75f, 3.45 } })
        EXPECT_NEAR (dB (volume (p.x)), p.decibels, 0.02) << p.x;

    // Exactly at the sample points the stored values are the curve itself.
    EXPECT_NEAR (dB (volume (32.0f / 127.0f)), 60.0 * (std::pow (64.0 / 127.0, 0.2) - 1.0), 1.0e-4);
    // Sample points lie at multiples of 1/127, so no interpolation error enters here and the
    // tolerance can be far tighter than at 0.25 and 0.75.
    EXPECT_NEAR (dB (volume (100.0f / 127.0f)), 12.0 * std::pow (2.0 * (100.0 / 127.0 - 0.5), 1.8), 1.0e-4);
}

TEST (VantorTablesTest, SpotValuesOfEveryCurve)
{
    juce::SharedResourcePointer<VantorTables> tables;

    // The fast-exponential curves end within 0.2 % of 1, the Pade approximant's error.
    struct Spot
    {
        int table;
        float x;
        double expected, tolerance;
    };
    // A tolerance of 0 demands the exact value, as for the square root of a negative position,
    // which must read as 0. Looser ones cover interpolation: pow165 at 0.5 is 0.5^1.65 = 0.3186,
    // but 0.5 lies between points 63 and 64. The two delayTimeCurve rows at those points pin the
    // step from 0.930 to 1.043 in the middle of the curve.
    const Spot spots[] = {
        { VantorTables::sqrtCurve, 0.25f, 0.5, 2.0e-3 },        { VantorTables::sqrtCurve, -0.5f, 0.0, 0.0 },
        { VantorTables::fastExp20, 0.0f, 0.0, 1.0e-7 },         { VantorTables::fastExp20, 1.0f, 1.0, 2.0e-3 },
        { VantorTables::pow165, 1.0f, 1.0, 1.0e-6 },             { VantorTables::pow165, 0.5f, 0.3186, 1.0e-3 },
        { VantorTables::signedSmoothstep, -1.0f, -1.0, 1.0e-6 }, { VantorTables::signedSmoothstep, -0.5f, -0.5, 1.0e-3 },
        { VantorTables::exp300, 0.0f, 0.0, 1.0e-7 },             { VantorTables::exp300, 1.0f, 1.0, 1.0e-6 },
        { VantorTables::signedCutoffCurve, -1.0f, -1.0, 1.0e-6 }, { VantorTables::signedCutoffCurve, 1.0f, 1.0, 1.0e-6 },
        { VantorTables::exp64Times3p5, 1.0f, 3.5, 1.0e-5 },      { VantorTables::sine, 0.25f, 1.0, 1.0e-3 },
        { VantorTables::sine, 0.75f, -1.0, 1.0e-3 },             { VantorTables::delayTimeCurve, 0.0f, 0.67, 1.0e-6 },
        { VantorTables::delayTimeCurve, 1.0f, 1.3333, 1.0e-4 },  { VantorTables::delayTimeCurve, 63.0f / 127.0f, 0.930, 2.0e-3 },
        { VantorTables::delayTimeCurve, 64.0f / 127.0f, 1.043, 1.0e-3 },
        { VantorTables::pow112, 1.0f, 1.0, 1.0e-6 },             { VantorTables::pow15Floored, 0.0f, 0.0, 0.0 },
        { VantorTables::pow15Floored, 1.0f / 127.0f, 0.011, 1.0e-6 },
        { VantorTables::linearThenRise2, 0.25f, 0.25, 1.0e-6 },  { VantorTables::linearThenRise2, 1.0f, 2.0, 1.0e-6 },
        { VantorTables::linearThenRise3, 1.0f, 3.0, 1.0e-6 },    { VantorTables::linearThenRise4, 1.0f, 4.0, 1.0e-6 },
        { VantorTables::linearThenRise5, 1.0f, 5.0, 1.0e-6 },    { VantorTables::smoothstep, 0.5f, 0.5, 1.0e-3 },
        { VantorTables::exp300Rate, 0.0f, 0.01, 1.0e-7 },        { VantorTables::exp300Rate, 1.0f, 20.0, 1.0e-4 },
        { VantorTables::exp300Rate, 0.5f, 1.101, 2.0e-2 },       { VantorTables::exp100, 1.0f, 1.0, 1.0e-6 },
    };

    // All spots share this assertion, so the message has to name the table and position that
    // failed.
    for (const auto s : spots)
        EXPECT_NEAR (tables->table[(size_t) s.table] (s.x), s.expected, s.tolerance) << "table " << s.table << " at " << s.x;
}

TEST (VantorTablesTest, IsOneInstancePerProcess)
{
    // Both pointers are alive together, which matters: the shared object is destroyed with its
    // last pointer, and a later one would build it anew.
    juce::SharedResourcePointer<VantorTables> a, b;
    EXPECT_EQ (&a.get(), &b.get());
}

//==============================================================================
TEST (ScurveTest, EveryCurveMatchesItsWorkedValues)
{
    juce::SharedResourcePointer<Scurve> curves;

    struct Row
    {
        int type;
        double at25, at50, at75;
    };
    const Row rows[] = {
        { 0, 0.1031, 0.4061, 0.7740 },
        { 1, 0.0369, 0.2615, 0.6817 },
        { 2, 0.0116, 0.1270, 0.4574 },
        { 3, 0.2547, 0.6107, 0.8906 },
        { 4, 0.0330, 0.2547, 0.6921 },
    };

    // Calls the curve method directly, giving a reference for calcModDepSwitch. Type numbers start
    // at 0 while the method suffixes start at 2, so type 1 is calcModDep2.
    const auto byName = [&] (int type, float d)
    {
        switch (type)
        {
            case 0:  return curves->calcModDep (d);
            case 1:  return curves->calcModDep2 (d);
            case 2:  return curves->calcModDep3 (d);
            case 3:  return curves->calcModDep4 (d);
            default: return curves->calcModDep5 (d);
        }
    };

    for (const auto r : rows)
    {
        SCOPED_TRACE (r.type);
        for (const auto& [depth, expected] : { std::pair { 0.25f, r.at25 }, std::pair { 0.5f, r.at50 }, std::pair { 0.75f, r.at75 } })
        {
            EXPECT_NEAR (byName (r.type, depth), expected, 2.0e-3);
            // The curves are odd: a negative depth gives the mirrored value, so type 0 at -0.5 is
            // -0.4061.
            EXPECT_NEAR (byName (r.type, -depth), -expected, 2.0e-3);
            // Compared exactly, because the switch has to pick the same curve and not merely a
            // similar one.
            EXPECT_EQ (curves->calcModDepSwitch (depth, r.type), byName (r.type, depth));
        }
        EXPECT_EQ (byName (r.type, 1.0f), 1.0f);
        // Depths outside -1..1 saturate at exactly full depth, so 1.7 gives 1 and -3 gives -1.
        EXPECT_EQ (byName (r.type, 1.7f), 1.0f);
        EXPECT_EQ (byName (r.type, -3.0f), -1.0f);
    }

    // The double overload is a separate entry point and has to agree with the float one on both
    // signs.
    EXPECT_NEAR (curves->calcModDep (0.5), 0.4061, 2.0e-3);
    EXPECT_NEAR (curves->calcModDep (-0.5), -0.4061, 2.0e-3);
}

TEST (ScurveTest, ZeroUnknownTypesAndNotANumber)
{
    juce::SharedResourcePointer<Scurve> curves;

    EXPECT_EQ (curves->calcModDep (0.0f), 0.0f);
    EXPECT_EQ (curves->calcModDep (0.0), 0.0);
    // Types on either side of 0..4 pass the depth through unchanged, so an unknown type acts as a
    // straight line and does not mute the modulation.
    EXPECT_EQ (curves->calcModDepSwitch (0.3f, 5), 0.3f);
    EXPECT_EQ (curves->calcModDepSwitch (-0.3f, -1), -0.3f);

    // A depth that is not a number must not reach the audio path.
    EXPECT_EQ (curves->calcModDep (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (curves->calcModDep (std::numeric_limits<double>::quiet_NaN()), 0.0);
    // NaN compares unequal to everything, itself included, so one that got through would fail
    // these equality checks.
    EXPECT_EQ (curves->calcModDepSwitch (std::numeric_limits<float>::quiet_NaN(), 2), 0.0f);
}

//==============================================================================
TEST (TablesTest, SpotValues)
{
    // Tables is a class apart from VantorTables with its own enumerators, so curves of the same
    // name are checked again here.
    juce::SharedResourcePointer<Tables> tables;

    EXPECT_NEAR (tables->table[Tables::fastExp20] (0.0f), 0.0, 1.0e-7);
    EXPECT_NEAR (tables->table[Tables::fastExp20] (1.0f), 1.0, 2.0e-3);   // the fast exponential, not exp
    EXPECT_NEAR (tables->table[Tables::sqrtCurve] (0.25f), 0.5, 1.0e-3);
    EXPECT_NEAR (tables->table[Tables::tangent] (0.0f), 0.0, 1.0e-7);
    // The position is taken as an angle in radians: tan (1) = 1.5574.
    EXPECT_NEAR (tables->table[Tables::tangent] (1.0f), 1.5574, 1.0e-4);
}

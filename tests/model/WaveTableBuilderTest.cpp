// Band-limited table sets of the user wavetables: the transform, the octave and variable
// splits, and the block-start rebuild with its thread hand-off.
#include <gtest/gtest.h>
#include "model/ZuWaveTableBuilder.h"

#include <atomic>
#include <cfloat>
#include <functional>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace
{
// One cycle is 2048 samples. The transform needs a power of two, and bins 1 to 1023 are the
// harmonics the tables can hold.
constexpr int n = 2048;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// The harmonic fits a whole number of cycles into the 2048 samples, so its energy lands in one bin
// and its mirror, and the number of tables it should give is known exactly.
std::array<double, n> sineCycle (double amplitude = 1.0, int harmonic = 1)
{
    std::array<double, n> w {};
    for (int m = 0; m < n; ++m)
        w[(size_t) m] = amplitude * std::sin (twoPi * harmonic * m / n);
    return w;
}

// The builder writes its tables into osc, so the tests read results from osc rather than from the
// builder. Tests that call the builder directly choose the target set with importWaveIndex; the
// rebuild tests leave the choice to osc's pending flags.
struct WaveTableBuilder : ::testing::Test
{
    WaveTableBuilder()
    {
        // The set has room for 20 tables of 2048 samples plus one guard sample. The block is a
        // view into storage, which owns the memory, and it is cleared because fresh heap memory
        // would hold arbitrary values.
        for (int k = 0; k < 4; ++k)
            osc.userWaveUnits[(size_t) k] = juce::dsp::AudioBlock<float> (storage[(size_t) k], 20, 2049).clear();
        importBuffer.setSize (4, n);
    }

    // The guard sample is left out, since it repeats sample 0 and cannot change the peak.
    float peakOf (int k, int table) const
    {
        float peak = 0.0f;
        for (int i = 0; i < n; ++i)
            peak = std::max (peak, std::abs (osc.userWaveUnits[(size_t) k].getSample (table, i)));
        return peak;
    }

    // The inner loop runs to n inclusive, so the guard sample is checked too. A set without tables
    // passes, which is why callers check numTables as well.
    bool allFinite (int k) const
    {
        for (int t = 0; t < osc.userWaves[(size_t) k].numTables; ++t)
            for (int i = 0; i <= n; ++i)
                if (! std::isfinite (osc.userWaveUnits[(size_t) k].getSample (t, i)))
                    return false;
        return true;
    }

    // Sample 2048 must equal sample 0 exactly, so that interpolation past sample 2047 can read on
    // without wrapping its index.
    void expectGuards (int k) const
    {
        for (int t = 0; t < osc.userWaves[(size_t) k].numTables; ++t)
            EXPECT_EQ (osc.userWaveUnits[(size_t) k].getSample (t, n), osc.userWaveUnits[(size_t) k].getSample (t, 0));
    }

    /** Full saw-like spectrum: every harmonic 1..1023 present. */
    void sawSpectrum (std::vector<double>& re, std::vector<double>& im) const
    {
        re.assign (n, 0.0);
        im.assign (n, 0.0);
        for (int k = 1; k < n / 2; ++k)
        {
            // The real part is odd: bin 1 holds 1 and bin 2047 holds -1, bin 2 holds 0.5 and bin
            // 2046 holds -0.5. Such a spectrum transforms to sines alone. Bins 0 and 1024 stay
            // zero.
            re[(size_t) k] = 1.0 / k;
            re[(size_t) (n - k)] = -1.0 / k;
        }
    }

    OscData osc;
    std::array<juce::HeapBlock<char>, 4> storage;
    // Declared after osc, which it is constructed from; members initialise in declaration order.
    ZuWaveTableBuilder builder { osc };
    juce::AudioBuffer<double> importBuffer;
};

//==============================================================================
TEST (WaveTableFft, TwiceReturnsTheInputReversedAndScaled)
{
    std::vector<double> re (n), im (n), re0, im0;
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    juce::Random rng (7);
    for (int i = 0; i < n; ++i)
    {
        re[(size_t) i] = rng.nextDouble() * 2.0 - 1.0;
        im[(size_t) i] = rng.nextDouble() * 2.0 - 1.0;
    }
    re0 = re;
    im0 = im;

    ZuWaveTableBuilder::fft (n, re.data(), im.data());
    ZuWaveTableBuilder::fft (n, re.data(), im.data());
    for (int m = 0; m < n; ++m)
    {
        // Output m comes from input n - m: 1 from 2047, 2 from 2046, while 0 stays at 0 through
        // the modulo. The later table tests rest on this reversal.
        const auto src = (size_t) ((n - m) % n);
        EXPECT_NEAR (re[(size_t) m], n * re0[src], 1e-9);
        EXPECT_NEAR (im[(size_t) m], n * im0[src], 1e-9);
    }

    // A transform of length 1 has nothing to combine and must leave both parts as they were.
    double one[] = { 0.5 }, zero[] = { -0.25 };
    ZuWaveTableBuilder::fft (1, one, zero);
    EXPECT_EQ (one[0], 0.5);
    EXPECT_EQ (zero[0], -0.25);
}

TEST_F (WaveTableBuilder, SawBuildsTenOctaveTables)
{
    builder.importWaveIndex = 1;
    builder.sawOsc();

    const auto& store = osc.userWaves[1];
    ASSERT_EQ (store.numTables, 10);
    for (int t = 0; t < 10; ++t)
    {
        // The first limit is 2/3 divided by the highest harmonic, 1023. Each further table halves
        // the harmonics (1023, 511, 255, down to 1) and doubles the limit, which makes ten tables.
        EXPECT_DOUBLE_EQ (store.tableInfo[(size_t) t].topFreq, (2.0 / 3.0) / 1023.0 * std::pow (2.0, t));
        EXPECT_EQ (store.tableInfo[(size_t) t].length, 2048);
    }
    EXPECT_NEAR (store.tableInfo[9].topFreq, 1024.0 / 3069.0, 1e-15);
    // A zero limit marks the entry after the last table as unused.
    EXPECT_EQ (store.tableInfo[10].topFreq, 0.0);

    // The first table is a rising saw peaking at 0.999.
    const auto& tables = osc.userWaveUnits[1];
    EXPECT_NEAR (tables.getSample (0, 0), 0.0f, 1e-6f);
    EXPECT_NEAR (tables.getSample (0, 1), -0.999f, 1e-6f);
    EXPECT_NEAR (tables.getSample (0, 1024), 0.0f, 1e-6f);
    EXPECT_NEAR (tables.getSample (0, 2047), 0.999f, 1e-6f);
    EXPECT_NEAR (peakOf (1, 0), 0.999f, 1e-6f);

    // The last holds harmonic 1 alone, at the set's shared gain.
    const float a = tables.getSample (9, 512);
    for (int m = 0; m < n; m += 37)
        EXPECT_NEAR (tables.getSample (9, m), a * std::sin (twoPi * m / n), 1e-6);
    // Tables after the first reuse its gain instead of being normalised again, so the level does
    // not jump between them. Cutting harmonics off a saw makes it overshoot, so their peaks may
    // pass 0.999; 1.2 leaves room for that.
    for (int t = 1; t < 10; ++t)
        EXPECT_LT (peakOf (1, t), 1.2f);
    expectGuards (1);
    EXPECT_EQ (osc.userWaves[0].numTables, 0);
}

TEST_F (WaveTableBuilder, SineCycleGivesOneReversedTable)
{
    const auto sine = sineCycle();
    builder.importWaveIndex = 0;
    EXPECT_EQ (builder.waveOsc (sine.data(), n), 1);

    ASSERT_EQ (osc.userWaves[0].numTables, 1);
    // The highest harmonic is 1, so the limit is 2/3 divided by 1.
    EXPECT_DOUBLE_EQ (osc.userWaves[0].tableInfo[0].topFreq, 2.0 / 3.0);
    // Two transforms reverse the cycle, and a reversed sine is the same sine with its sign turned.
    for (int m = 0; m < n; ++m)
        ASSERT_NEAR (osc.userWaveUnits[0].getSample (0, m), -0.999 * std::sin (twoPi * m / n), 1e-6);
    EXPECT_NEAR (peakOf (0, 0), 0.999f, 1e-6f);
    expectGuards (0);
}

TEST_F (WaveTableBuilder, ASecondBuildReplacesTheFirst)
{
    builder.importWaveIndex = 2;
    builder.sawOsc();
    ASSERT_EQ (osc.userWaves[2].numTables, 10);

    const auto sine = sineCycle();
    builder.waveOsc (sine.data(), n);
    EXPECT_EQ (osc.userWaves[2].numTables, 1);
    // Entries 1 to 9 held the saw's tables. They must be wiped, or stale limits would remain
    // behind the single new table.
    for (int t = 1; t < 20; ++t)
    {
        EXPECT_EQ (osc.userWaves[2].tableInfo[(size_t) t].topFreq, 0.0);
        EXPECT_EQ (osc.userWaves[2].tableInfo[(size_t) t].length, 0);
    }
}

TEST_F (WaveTableBuilder, EmptySpectraBuildNothingInTheOctaveSplit)
{
    std::vector<double> re (n, 0.0), im (n, 0.0);
    // Bin 0 is the constant offset and bin n / 2 lies above the last usable harmonic. The octave
    // split clears both in the caller's own arrays, which leaves no harmonic to build from.
    re[0] = 5.0;
    im[n / 2] = -3.0;
    builder.importWaveIndex = 3;
    EXPECT_EQ (builder.fillTables (re.data(), im.data(), n), 0);
    EXPECT_EQ (osc.userWaves[3].numTables, 0);
    EXPECT_EQ (re[0], 0.0);
    EXPECT_EQ (im[n / 2], 0.0);

    // The variable split ends with one silent table that serves every increment.
    re[0] = 5.0;
    EXPECT_EQ (builder.fillTables2 (re.data(), im.data(), n, 0.4, 0.0), 1);
    ASSERT_EQ (osc.userWaves[3].numTables, 1);
    EXPECT_TRUE (std::isinf (osc.userWaves[3].tableInfo[0].topFreq));
    EXPECT_EQ (peakOf (3, 0), 0.0f);
}

TEST_F (WaveTableBuilder, VariableSplitGivesSeventeenTables)
{
    std::vector<double> re, im;
    sawSpectrum (re, im);
    builder.importWaveIndex = 0;
    EXPECT_EQ (builder.fillTables2 (re.data(), im.data(), n, 0.4, 0.0), 17);

    // Each count is the previous one times 0.4 / 0.6, rounded to the nearest whole number: 1023
    // gives 682, 682 gives 454.67 and so 455, 455 gives 303. The limit of each table is 0.6, which
    // is 1 - 0.4, divided by its count.
    const int expectedH[] = { 1023, 682, 455, 303, 202, 135, 90, 60, 40, 27, 18, 12, 8, 5, 3, 2, 1 };
    ASSERT_EQ (osc.userWaves[0].numTables, 17);
    for (int t = 0; t < 17; ++t)
        EXPECT_DOUBLE_EQ (osc.userWaves[0].tableInfo[(size_t) t].topFreq, 0.6 / expectedH[t]) << t;
    EXPECT_NEAR (peakOf (0, 0), 0.999f, 1e-6f);
    expectGuards (0);

    // The spectrum is written afresh because the builder may change the arrays it is handed. With
    // 0.5 as the last argument the first limit becomes 0.5 / 1023 instead of 0.6 / 1023.
    sawSpectrum (re, im);
    builder.importWaveIndex = 1;
    builder.fillTables2 (re.data(), im.data(), n, 0.4, 0.5);
    EXPECT_DOUBLE_EQ (osc.userWaves[1].tableInfo[0].topFreq, 0.5 / 1023.0);
}

TEST_F (WaveTableBuilder, RefusedTablesAreSkippedAndUnusableSizesRefused)
{
    std::vector<double> re, im;
    sawSpectrum (re, im);
    builder.importWaveIndex = 0;
    builder.sawOsc();                                                    // 10 tables
    // Unlike sawOsc and waveOsc, fillTables adds to the set without emptying it first, so 10 and
    // 10 reach the capacity of 20.
    EXPECT_EQ (builder.fillTables (re.data(), im.data(), n), 10);        // 10 more fill the set
    EXPECT_EQ (osc.userWaves[0].numTables, 20);

    sawSpectrum (re, im);
    EXPECT_EQ (builder.fillTables (re.data(), im.data(), n), 10);        // counted, all refused
    EXPECT_EQ (osc.userWaves[0].numTables, 20);

    std::vector<double> ar (n, 0.0), ai (n, 0.0);
    // One harmonic is a usable spectrum, so the zero returned below comes from the full set and
    // not from silence.
    ar[1] = 1.0;
    EXPECT_EQ (builder.makeWaveTable (n, ar.data(), ai.data(), 0.0, 0.1), 0.0);   // refused: fresh scale next time

    const auto sine = sineCycle();
    EXPECT_EQ (builder.waveOsc (sine.data(), 3), 0);                     // not a power of two
    // The source holds just 2048 samples, so a size of 4096 has to be refused before any sample is
    // read.
    EXPECT_EQ (builder.waveOsc (sine.data(), 4096), 0);                  // beyond the scratch
    EXPECT_EQ (builder.waveOsc (nullptr, n), 0);
    EXPECT_EQ (osc.userWaves[0].numTables, 20);                          // untouched by refusals
}

TEST_F (WaveTableBuilder, WaveIndexOutsideTheSetsThrowsBeforeTouchingAny)
{
    builder.importWaveIndex = 0;
    builder.sawOsc();
    const auto sine = sineCycle();

    // These are the nearest values on either side of the valid indices 0 to 3.
    for (int bad : { -1, 4 })
    {
        builder.importWaveIndex = bad;
        EXPECT_THROW (builder.sawOsc(), std::out_of_range);
        EXPECT_THROW (builder.waveOsc (sine.data(), n), std::out_of_range);
    }
    EXPECT_EQ (osc.userWaves[0].numTables, 10);
}

//==============================================================================
// The block-start rebuild.

TEST_F (WaveTableBuilder, FirstBlockBuildsTheRampIntoAllFourSets)
{
    // A new OscData starts with all four sets pending. The return value is the number of sets
    // rebuilt, and an immediate second call finds none.
    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 4);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (osc.userWaves[(size_t) k].numTables, 10);
        EXPECT_DOUBLE_EQ (osc.userWaves[(size_t) k].tableInfo[0].topFreq, 0.6666666666666666 / 1023);
        EXPECT_NEAR (peakOf (k, 0), 0.999f, 1e-6f);
        EXPECT_FALSE (osc.rebuildPending[(size_t) k]);
        EXPECT_TRUE (osc.displayPending[(size_t) k]);   // the editor's flag is not the rebuild's
        expectGuards (k);
    }
    EXPECT_FALSE (osc.anyRebuildPending);
    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 0);   // nothing pending
}

TEST_F (WaveTableBuilder, TableFollowsTheSourceOneSampleLate)
{
    // This first call uses up the four initial requests, so the next count covers the new wave
    // alone.
    builder.rebuildChangedTables (importBuffer);

    // Band-limited source with DC: the table is the source without DC, scaled, delayed by one.
    std::array<double, n> w {};
    for (int m = 0; m < n; ++m)
        w[(size_t) m] = 0.3 + 0.5 * std::sin (twoPi * m / n) + 0.25 * std::cos (twoPi * 3 * m / n + 0.4);
    osc.setWavetableData (w, 2);
    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 1);

    ASSERT_EQ (osc.userWaves[2].numTables, 2);   // h = 3, then 1
    double peak = 0.0;
    // The offset is taken out before measuring, because the builder scales what remains without
    // it.
    for (double v : w)
        peak = std::max (peak, std::abs (v - 0.3));
    for (int m = 0; m < n; ++m)
    {
        // Table sample 1 holds source sample 0, and table sample 0 wraps round to source sample
        // 2047. This differs from waveOsc, which leaves the cycle reversed.
        const double expected = (w[(size_t) ((m + n - 1) % n)] - 0.3) * 0.999 / peak;
        ASSERT_NEAR (osc.userWaveUnits[2].getSample (0, m), expected, 1e-5) << m;
    }
    EXPECT_EQ (osc.userWaves[0].numTables, 10);   // the others keep their sets
}

TEST_F (WaveTableBuilder, SineSilenceAndRepeatedLoads)
{
    builder.rebuildChangedTables (importBuffer);

    osc.setWavetableData (sineCycle (0.5), 0);
    std::array<double, n> zeros {};
    osc.setWavetableData (zeros, 1);
    std::array<double, n> constant {};
    constant.fill (0.7);
    osc.setWavetableData (constant, 3);

    // Silent and constant waves count as rebuilt although they end with no tables: their old ten
    // are removed, so the previous sound does not play on.
    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 3);
    ASSERT_EQ (osc.userWaves[0].numTables, 1);
    EXPECT_DOUBLE_EQ (osc.userWaves[0].tableInfo[0].topFreq, 2.0 / 3.0);
    EXPECT_NEAR (peakOf (0, 0), 0.999f, 1e-6f);
    EXPECT_EQ (osc.userWaves[1].numTables, 0);
    EXPECT_EQ (osc.userWaves[1].tableInfo[0].length, 0);
    EXPECT_EQ (osc.userWaves[3].numTables, 0);
    EXPECT_EQ (osc.userWaves[2].numTables, 10);

    // The same wave loaded twice between two blocks is rebuilt once.
    osc.setWavetableData (sineCycle (1.0, 2), 2);
    osc.setWavetableData (sineCycle (1.0, 2), 2);
    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 1);
    EXPECT_EQ (osc.userWaves[2].numTables, 2);
    EXPECT_EQ (osc.userWaves[0].numTables, 1);
    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 0);
}

TEST_F (WaveTableBuilder, NonFiniteSamplesBecomeSilenceOnlyInTheTables)
{
    builder.rebuildChangedTables (importBuffer);

    auto w = sineCycle();
    w[10] = std::numeric_limits<double>::quiet_NaN();
    w[20] = std::numeric_limits<double>::infinity();
    w[30] = -std::numeric_limits<double>::infinity();
    w[40] = 3.5;   // beyond +-1 is a legitimate sample
    osc.setWavetableData (w, 1);
    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 1);

    EXPECT_EQ (osc.userWaves[1].numTables, 10);   // the spikes add every harmonic
    EXPECT_TRUE (allFinite (1));
    EXPECT_NEAR (peakOf (1, 0), 0.999f, 1e-6f);

    // The model keeps the samples as they were stored; the replacement by silence happens on the
    // way to the tables.
    std::array<double, n> stored {};
    osc.getWavetableData (stored, 1);
    EXPECT_TRUE (std::isnan (stored[10]));
    EXPECT_EQ (stored[20], std::numeric_limits<double>::infinity());
    EXPECT_EQ (stored[40], 3.5);

    // All samples non-finite: silence, no tables.
    std::array<double, n> allNan {};
    allNan.fill (std::numeric_limits<double>::quiet_NaN());
    osc.setWavetableData (allNan, 1);
    builder.rebuildChangedTables (importBuffer);
    EXPECT_EQ (osc.userWaves[1].numTables, 0);

    // Huge finite samples stay finite through both transforms.
    std::array<double, n> huge {};
    // Plain alternation would lie wholly in bin n / 2, which is cleared. Halving the second half
    // of the cycle spreads energy into the harmonics below it, so there is something to build.
    for (int m = 0; m < n; ++m)
        huge[(size_t) m] = (m % 2 == 0 ? 1.0e300 : -1.0e300) * (m < n / 2 ? 1.0 : 0.5);
    osc.setWavetableData (huge, 1);
    builder.rebuildChangedTables (importBuffer);
    EXPECT_GT (osc.userWaves[1].numTables, 0);
    EXPECT_TRUE (allFinite (1));
}

TEST_F (WaveTableBuilder, AnyCycleGivesNormalisedTablesOrNone)
{
    // A stored cycle can hold anything a damaged state carries; the builder's own entry takes
    // any cycle too. Either way the sound is the cycle's shape at the usual level, or nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case { const char* what; std::function<double (int)> sample; int tables; };
    // Transforming a sine at 1e307 sums to about 1024 times that, or 1e310, beyond the largest
    // double of about 1.8e308. These cases therefore pass only if the level is brought down before
    // the transform.
    const Case cases[] = {
        { "sine at 1e307", [] (int m) { return 1.0e307 * std::sin (twoPi * m / n); }, 1 },
        { "sine at the largest double", [] (int m) { return DBL_MAX * std::sin (twoPi * m / n); }, 1 },
        { "sine with NaN and infinite spikes", [=] (int m) { return m == 10 ? nan : m == 20 ? -inf : std::sin (twoPi * m / n); }, 10 },
        { "all NaN", [=] (int) { return nan; }, 0 },
        { "all infinite", [=] (int m) { return m % 2 == 0 ? inf : -inf; }, 0 },
    };
    builder.rebuildChangedTables (importBuffer);

    for (const auto& c : cases)
    {
        std::array<double, n> w {};
        for (int m = 0; m < n; ++m)
            w[(size_t) m] = c.sample (m);

        // Both ways in write to set 2, so each run must replace the tables of the one before. The
        // rebuild delays the cycle and waveOsc reverses it, so the comparison is limited to table
        // count, finiteness and peak.
        for (const bool throughRebuild : { false, true })
        {
            if (throughRebuild)
            {
                osc.setWavetableData (w, 2);
                EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 1);
            }
            else
            {
                builder.importWaveIndex = 2;
                builder.waveOsc (w.data(), n);
            }
            const auto where = std::string (c.what) + (throughRebuild ? " (rebuild)" : " (waveOsc)");
            EXPECT_EQ (osc.userWaves[2].numTables, c.tables) << where;
            EXPECT_TRUE (allFinite (2)) << where;
            if (c.tables > 0)
            {
                EXPECT_NEAR (peakOf (2, 0), 0.999f, 1e-6f) << where;
            }
        }
    }
}

TEST_F (WaveTableBuilder, BusySourceIsRetriedNextBlock)
{
    builder.rebuildChangedTables (importBuffer);
    osc.setWavetableData (sineCycle(), 3);

    std::mutex m;
    std::condition_variable cv;
    bool locked = false, release = false;
    // The lock has to be held by another thread: JUCE's critical section is re-entrant, so the
    // test's own thread could take it again and the source would not look busy.
    std::thread writer ([&]
    {
        const juce::ScopedLock sl (osc.modelLock);   // an editor write in progress
        std::unique_lock<std::mutex> lk (m);
        locked = true;
        cv.notify_all();
        // Waiting gives up m but keeps modelLock, so the source stays busy until release is set.
        cv.wait (lk, [&] { return release; });
    });

    {
        std::unique_lock<std::mutex> lk (m);
        // The predicate covers a writer that signalled before this wait began.
        cv.wait (lk, [&] { return locked; });
    }

    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 0);   // does not wait
    EXPECT_EQ (osc.userWaves[3].numTables, 10);                    // the old set still plays
    // The request survives the skipped block, and that is what makes the next call try again.
    EXPECT_TRUE (osc.rebuildPending[3]);
    EXPECT_TRUE (osc.anyRebuildPending);

    {
        std::lock_guard<std::mutex> lk (m);
        release = true;
    }
    cv.notify_all();
    // Joining ensures modelLock has been given up; without it the next rebuild could still find
    // the source busy and return 0.
    writer.join();

    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 1);
    EXPECT_EQ (osc.userWaves[3].numTables, 1);
    EXPECT_FALSE (osc.anyRebuildPending);
}

TEST_F (WaveTableBuilder, ImportsDuringRebuildsAreNotLost)
{
    // An editor thread keeps storing waves while the audio thread rebuilds; whatever was
    // stored last must end up in the tables.
    std::atomic<bool> done { false };
    // The table count identifies the wave: one table for the sine, ten for the saw.
    const auto sine = sineCycle();
    const auto saw = [] { std::array<double, n> w {}; for (int m = 0; m < n; ++m) w[(size_t) m] = -1.0 + 2.0 * m / n; return w; }();

    std::thread editor ([&]
    {
        for (int i = 0; i < 400; ++i)
        {
            osc.setWavetableData (i % 2 == 0 ? saw : sine, i % 4);
            std::this_thread::yield();
        }
        // The loop above puts the saw in even sets and the sine in odd ones. The final state swaps
        // them, so a lost last store shows up as a wrong table count.
        for (int k = 0; k < 4; ++k)
            osc.setWavetableData (k % 2 == 0 ? sine : saw, k);    // the final state
        done = true;
    });

    while (! done)
        builder.rebuildChangedTables (importBuffer);
    editor.join();
    // The last stores may have come after the final rebuild in the loop above, or met a busy lock.
    // With the editor joined nothing new can arrive, so this loop works off what is left and ends.
    while (osc.anyRebuildPending)
        builder.rebuildChangedTables (importBuffer);

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (osc.userWaves[(size_t) k].numTables, k % 2 == 0 ? 1 : 10) << k;
        EXPECT_FALSE (osc.rebuildPending[(size_t) k]);
    }
}

TEST_F (WaveTableBuilder, UndersizedImportBufferKeepsTheRequest)
{
    // One channel of 1024 samples is too small to take a 2048-sample cycle. The call must give up
    // before clearing any flag, so that a later block with a proper buffer still builds all four
    // sets.
    juce::AudioBuffer<double> small (1, 1024);
    EXPECT_EQ (builder.rebuildChangedTables (small), 0);
    EXPECT_TRUE (osc.anyRebuildPending);
    EXPECT_EQ (builder.rebuildChangedTables (importBuffer), 4);
}
} // namespace

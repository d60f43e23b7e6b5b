/*
 * Checks table selection, interpolation and out-of-range handling of the wavetable oscillator
 * against values read back from the same storage. The fixture fills three tables, then gives the
 * oscillator the storage and the descriptors. The phase increment decides which table is read, and
 * processBlock takes phases in the block and overwrites them with table values. Expected values
 * come from t(), so a wrong index or a wrong table shows as a mismatch.
 */
#include "dsp/WaveTableOsc.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
constexpr int tableLength = 2048;

/** Three 2048-sample tables with their guard samples, plus one poisoned sample past each
    guard so that a read beyond the guard shows up as not-a-number. */
struct WaveTableOscTest : public ::testing::Test
{
    WaveTableOscTest()
        : storage (storageMemory, 3, tableLength + 2)
    {
        for (size_t k = 0; k < 3; ++k)
        {
            // Adding k to the sine keeps the tables apart: at index 512 they hold 1, 2 and 3, so a
            // read from the wrong table cannot pass by chance.
            for (int i = 0; i < tableLength; ++i)
                storage.setSample ((int) k, i, std::sin (juce::MathConstants<float>::twoPi * (float) i / tableLength) + (float) k);
            storage.setSample ((int) k, tableLength, storage.getSample ((int) k, 0));
            storage.setSample ((int) k, tableLength + 1, std::numeric_limits<float>::quiet_NaN());
        }

        descriptors[0] = { 0.00065, tableLength };
        descriptors[1] = { 0.0013, tableLength };
        descriptors[2] = { 0.0026, tableLength };
        osc.setTables (storage);
        osc.setWaveTables (3, descriptors);
    }

    float readAt (float phase)
    {
        float value = phase;
        float* channels[] = { &value };
        juce::dsp::AudioBlock<float> block (channels, 1, 1);
        osc.processBlock (block, 1);
        return value;
    }

    float t (int table, int i) const { return storage.getSample (table, i); }

    // Must stay declared before storage: members are built in declaration order, and the
    // constructor of storage allocates through this block.
    juce::HeapBlock<char> storageMemory;
    juce::dsp::AudioBlock<float> storage;
    std::array<WaveTableOsc::WaveTableInfo, WaveTableOsc::maxNumWaveTables> descriptors {};
    WaveTableOsc osc;
};
} // namespace

TEST_F (WaveTableOscTest, ReadsAndInterpolatesTheSelectedTable)
{
    osc.setPhaseInc (0.0001);
    ASSERT_EQ (osc.getCurWaveTable(), 0);

    EXPECT_EQ (readAt (0.0f), t (0, 0));
    EXPECT_EQ (readAt (0.5f), t (0, 1024));
    // Position 2047.5 lies halfway between the last sample and the guard, which holds a copy of
    // sample 0.
    EXPECT_FLOAT_EQ (readAt (2047.5f / 2048.0f), 0.5f * (t (0, 2047) + t (0, 0)));
    EXPECT_FLOAT_EQ (readAt (0.3f / 2048.0f), t (0, 0) + 0.3f * (t (0, 1) - t (0, 0)));
}

TEST_F (WaveTableOscTest, SelectsTheFirstTableWhoseTopFrequencyLiesAbove)
{
    struct Case
    {
        double increment;
        int table;
    };
    // 0.0013 equals the limit of table 1 and still moves on to table 2, so the limit has to lie
    // strictly above the increment. 0.01 is above all three limits and falls back to the last
    // table.
    for (const auto c : { Case { 0.0005, 0 }, Case { 0.001, 1 }, Case { 0.0013, 2 }, Case { 0.002, 2 }, Case { 0.01, 2 } })
    {
        osc.setPhaseInc (c.increment);
        EXPECT_EQ (osc.getCurWaveTable(), c.table) << c.increment;
        EXPECT_FLOAT_EQ (readAt (0.25f), t (c.table, 512));
    }

    // The increment is still 0.01, which had selected table 2; with one table left the selection
    // must come back to 0.
    osc.setWaveTables (1, descriptors);
    EXPECT_EQ (osc.getCurWaveTable(), 0);
}

TEST_F (WaveTableOscTest, PhasesAtOrBeyondTheTopReadTheGuardNotPastIt)
{
    osc.setPhaseInc (0.0001);

    EXPECT_FLOAT_EQ (readAt (1.0f), t (0, 0));
    EXPECT_FLOAT_EQ (readAt (1.5f), t (0, 0));
    EXPECT_EQ (readAt (-0.25f), t (0, 0));
    EXPECT_EQ (readAt (std::numeric_limits<float>::quiet_NaN()), t (0, 0));
    // The largest float below 1 gives a position just under 2048, whose upper neighbour is the
    // guard; one index further would bring in the NaN.
    EXPECT_TRUE (std::isfinite (readAt (std::nextafter (1.0f, 0.0f))));
}

TEST_F (WaveTableOscTest, NoUsableTableGivesSilence)
{
    const auto expectSilence = [this] (const char* what)
    {
        float values[5] = { 0.0f, 0.1f, 0.5f, 0.9f, 0.99f };
        float* channels[] = { values };
        juce::dsp::AudioBlock<float> block (channels, 1, 5);
        osc.processBlock (block, 5);
        for (const float v : values)
            EXPECT_EQ (v, 0.0f) << what;
    };

    osc.setWaveTables (0, descriptors);
    expectSilence ("no tables");

    WaveTableOsc unpointed;
    unpointed.setWaveTables (3, descriptors);
    // The lambda reads osc, so the oscillator that has descriptors but no storage is swapped into
    // its place.
    std::swap (osc, unpointed);
    expectSilence ("no storage");

    std::swap (osc, unpointed);
    descriptors[0].waveTableLen = tableLength + 5;   // longer than the storage holds
    osc.setWaveTables (3, descriptors);
    // An increment of 0 selects table 0, whose length of 2053 now exceeds the 2050 samples a
    // channel holds.
    osc.setPhaseInc (0.0);
    expectSilence ("length beyond the storage");
}

TEST_F (WaveTableOscTest, OffsetBlocksReadTheirOwnSamplesOnly)
{
    osc.setPhaseInc (0.0001);
    // The -7 values are sentinels: a write outside the three-sample sub-block next to its edges
    // would change them.
    float values[8] = { -7, -7, 0.25f, 0.5f, 0.75f, -7, -7, -7 };
    float* channels[] = { values };
    juce::dsp::AudioBlock<float> whole (channels, 1, 8);
    auto middle = whole.getSubBlock (2, 3);
    osc.processBlock (middle, 3);

    EXPECT_EQ (values[1], -7.0f);
    EXPECT_EQ (values[2], t (0, 512));
    EXPECT_EQ (values[3], t (0, 1024));
    EXPECT_EQ (values[4], t (0, 1536));
    EXPECT_EQ (values[5], -7.0f);
}

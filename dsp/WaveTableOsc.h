#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>

/** Reads a band-limited single-cycle table at a block of phases. It holds the descriptors
    of one user wavetable's set of up to 20 tables (one per octave of playable pitch) and a
    view of their samples, which it does not own: channel k of the view holds table k
    followed by one guard sample equal to its first sample, so a phase just below 1
    interpolates towards the start of the cycle without wrapping the index.

    The owner copies the descriptors in each block, sets the phase increment (which picks
    the table whose top frequency lies above it) and runs processBlock. An oscillator with
    no usable table outputs silence. No allocation; audio thread only. */
class WaveTableOsc
{
public:
    static constexpr int maxNumWaveTables = 20;

    /** One table of a set: the highest phase increment (cycles per sample) it may be played
        at, and its length in samples (without the guard). */
    struct WaveTableInfo
    {
        double topFreq = 0.0;
        int waveTableLen = 0;
    };

    WaveTableOsc() = default;
    ~WaveTableOsc() = default;

    /** Points the oscillator at table storage: one channel per table, each with at least
        its length plus one guard sample. The storage must outlive the oscillator's use. */
    void setTables (const juce::dsp::AudioBlock<float>& tableView) noexcept  { tables = tableView; }

    /** Copies the number of valid tables (limited to 0..20) and their descriptors. */
    void setWaveTables (int numTables, const std::array<WaveTableInfo, maxNumWaveTables>& descriptors) noexcept;

    /** Phase increment in cycles per sample; selects the first table whose top frequency
        lies above it, or the last table when none does. */
    void setPhaseInc (double increment) noexcept;
    double getPhaseInc() const noexcept                 { return phaseInc; }
    /** Index of the table in use. */
    int getCurWaveTable() const noexcept                { return curWaveTable; }
    int getNumWaveTables() const noexcept               { return numWaveTables; }

    /** Replaces channel 0 of the block (from its start sample) with table samples at the
        phases it holds. Phases are expected in [0, 1); values outside are limited to it,
        so a phase of 1 reads the guard sample. Without a usable table the output is 0. */
    void processBlock (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

private:
    double phaseInc = 0.0;
    int curWaveTable = 0;
    int numWaveTables = 0;
    int maxWaveTables = maxNumWaveTables;
    std::array<WaveTableInfo, maxNumWaveTables> waveTables {};
    juce::dsp::AudioBlock<float> tables;
};

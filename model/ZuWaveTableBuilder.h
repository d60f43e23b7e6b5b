#pragma once

#include "model/OscData.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

/** Turns single-cycle waves into the band-limited table sets of OscData's user wavetables:
    one table per octave of playable pitch, each holding only the harmonics that stay clear of
    aliasing up to its top phase increment.

    The processor owns one builder and calls rebuildChangedTables() at the start of a block,
    before any voice renders. All scratch memory is allocated by the constructor, so a rebuild
    allocates nothing and can run on the audio thread. Every operation writes the set of the
    user wavetable `importWaveIndex` names. */
class ZuWaveTableBuilder
{
public:
    static constexpr int maxPoints = OscData::waveLength;   // largest transform and table, 2,048

    explicit ZuWaveTableBuilder (OscData& model);

    /** When the model has a rebuild request, rebuilds the set of every wave whose own request is
        raised, from a copy of its source taken into channel 0 of `importBuffer` (at least 2,048
        samples). A source that is being written (its lock is busy) stays requested and is tried
        again on the next call. Returns the number of sets rebuilt. */
    int rebuildChangedTables (juce::AudioBuffer<double>& importBuffer);

    /** Builds the set of an ideal sawtooth (ten octave tables). Throws std::out_of_range for an
        `importWaveIndex` outside 0-3. */
    void sawOsc();

    /** Builds the set of one cycle of n samples (n a power of two, 2..2,048), which the tables
        hold reversed in time. Any values are taken: samples that are not finite count as 0, and
        the level does not matter (the first table peaks at 0.999), so an all-silent or all-NaN
        cycle builds no table. Returns the number of tables built; 0 for an unusable n.
        Throws std::out_of_range for an `importWaveIndex` outside 0-3. */
    int waveOsc (const double* samples, int n);

    /** Appends one table per octave from a spectrum of n bins (bins 0 and n/2 are cleared).
        Returns the number of tables built. */
    int fillTables (double* re, double* im, int n);

    /** Appends tables from a spectrum by a variable split: each table serves phase increments up
        to maxTop / h, the next keeps about minTop / f harmonics. maxTop 0 means 1 - minTop.
        Returns the number of tables built. */
    int fillTables2 (double* re, double* im, int n, double minTop, double maxTop);

    /** Transforms a band-limited spectrum into one table and appends it. A scale of 0 normalises
        the table to a peak of 0.999; returns the scale for the next table, 0 when the table was
        refused or silent. */
    double makeWaveTable (int n, double* ar, double* ai, double scale, double topFreq);

    /** In-place forward complex transform of n points (a power of two), unscaled. */
    static void fft (int n, double* re, double* im) noexcept { OscData::fft (n, re, im); }

    int importWaveIndex = 0;    // user wavetable (0-3) the operations write

private:
    bool copySourceForRebuild (int k, double* dest);
    void emptySet (int k);
    static bool isUsableSize (int n) noexcept;

    OscData& osc;
    std::vector<double> re, im, ar, ai;     // spectrum and synthesis scratch, maxPoints each
    std::vector<float> table;               // one table being appended, maxPoints

    JUCE_DECLARE_NON_COPYABLE (ZuWaveTableBuilder)
};

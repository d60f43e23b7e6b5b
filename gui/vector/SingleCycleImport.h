#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <array>

/** Turns a short audio file into one cycle of the vector oscillator: 2,048 values from the
    file's first channel. A file of exactly 2,048 frames is taken value for value; any other
    length is stretched or squeezed to 2,048 values with the framework's Lagrange interpolator
    and limited to -1..1. The file holds one cycle, so its sample rate says nothing about the
    shape: a rate above 0 is all it must have, and the work is bounded by the 2,048 frames a
    file may hold, whatever the rate. A cycle louder than +-1 is scaled down as a whole so that
    it peaks at 1 (its shape kept; the band-limited tables are normalised anyway). A file that
    cannot give a cycle is refused with the reason in words: nothing is guessed, so a sample
    that is not a finite number refuses the file rather than loading as silence. */
struct SingleCycleImport
{
    static constexpr int tableLength = 2048, minFrames = 64, maxFrames = 2048;
    /** Channels a file may have. The framework's readers take whole frames into a buffer of a
        few kilobytes and never end on a frame wider than it; no single cycle needs more. */
    static constexpr int maxChannels = 64;

    using Table = std::array<double, tableLength>;

    struct Result
    {
        Table table {};
        juce::AudioBuffer<float> samples;   // the first channel as read: the file's 64 to 2,048 frames
        double sampleRate = 0.0;            // Hz, as the file gives it; shown, never used
    };

    /** True when one of the formats reads files of this extension, in any letter case
        (".wav", ".WAV", ".aif" and ".AIFF" alike); the step buttons list by the same test. */
    static bool extensionAccepted (const juce::File& file, const juce::AudioFormatManager& formats);

    /** Reads the reader's first channel into result. False, leaving result untouched, for
        fewer than 64 or more than 2,048 frames, no channels or more than 64, a rate that is not
        a number above 0, a sample that is not a finite number, or a reader that fails to read.
        On failure `failure`, when given, receives the reason as the end of a sentence about
        the file ("holds 63 frames; ..."). */
    static bool read (juce::AudioFormatReader& reader, Result& result, juce::String* failure = nullptr);

    /** Reads the file as read() does. WAV and AIFF files are known by their content and go to
        their own reader, after their header has been checked for what the readers cannot take;
        other files go to the first format that handles their extension and opens them. False,
        leaving result untouched, also for an empty file, a file no format opens, and a WAV or
        AIFF file that ends before the frames its header counts (their readers would quietly
        fill the missing frames with silence). On failure `failure`, when given, receives the
        reason: a sentence for the user that names the file. */
    static bool readFile (const juce::File& file, juce::AudioFormatManager& formats, Result& result,
                          juce::String* failure = nullptr);

    /** The table of a cycle of n samples (1 to 2,048; anything else gives silence). Samples
        that are not finite count as 0. */
    static Table makeTable (const float* samples, int n);

    /** The display path of a table (the unit displays and the loader's preview): 2,048
        points, x 0..1 left to right, +1 at the top (0), -1 at the bottom (1). A table may come
        from anywhere (a restored state included): values that are not finite are drawn at 0,
        and a table louder than +-1 is drawn scaled down to peak at 1, so it shows as a wave
        rather than a vertical line. */
    static juce::Path tablePath (const Table& table);
};

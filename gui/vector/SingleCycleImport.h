#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <array>

/** Turns a short audio file into one cycle of the vector oscillator: 2,048 values from the
    file's first channel. A file at 44.1 kHz of exactly 2,048 frames is taken as it is; any other
    is first brought to 44.1 kHz, then stretched or squeezed to 2,048 values with the framework's
    Lagrange interpolator and limited to -1..1. Non-finite samples read as 0. */
struct SingleCycleImport
{
    static constexpr int tableLength = 2048, minFrames = 64, maxFrames = 2048;
    static constexpr double referenceRate = 44100.0;

    struct Result
    {
        std::array<double, tableLength> table {};
        juce::AudioBuffer<float> samples;   // what was read, at 44.1 kHz: the display draws it
    };

    /** True when one of the formats reads files of this extension, in any letter case
        (".wav", ".WAV", ".aif" and ".AIFF" alike); the step buttons list by the same test. */
    static bool extensionAccepted (const juce::File& file, const juce::AudioFormatManager& formats);

    /** Reads the reader's first channel into result. False, leaving result untouched, for
        fewer than 64 or more than 2,048 frames, a rate not above 0, a rate so high that not
        one sample would be left at 44.1 kHz, or a reader that fails to read. */
    static bool read (juce::AudioFormatReader& reader, Result& result);

    /** Reads the file as read() does, through the first of the formats that handles its
        extension and can open it. False, leaving result untouched, also when no format opens
        it and when a WAV or AIFF file ends before the frames its header counts: their readers
        would quietly fill the missing frames with silence. On failure `failure`, when given,
        receives the reason in words for the user. */
    static bool readFile (const juce::File& file, juce::AudioFormatManager& formats, Result& result,
                          juce::String* failure = nullptr);

    /** The display path of n samples: x 0..1 left to right, +1 at the top (0), -1 at the
        bottom (1). */
    static juce::Path wavePath (const float* samples, int n);
};

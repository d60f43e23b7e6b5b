#pragma once

#include <juce_core/juce_core.h>

/** What the header of a WAV or AIFF file says about its audio, read without the framework's
    readers. The single-cycle import asks it first: to tell the user in words why a file cannot
    be read (no channels, a rate of 0 Hz, an encoding no reader decodes), and to keep away from
    the readers the files they mishandle (a frame wider than their read buffer makes them loop
    for ever; sample sizes they have no conversion for leave the samples unread).

    Only the chunk headers are looked at, up to the format chunk and at most a few hundred of
    them, so the work does not grow with the file. Any thread. */
struct WaveFileHeader
{
    enum class Kind { unknown, wav, aiff };

    Kind kind = Kind::unknown;      // by the file's first twelve bytes
    bool hasFormat = false;         // a "fmt " (WAV) or "COMM" (AIFF) chunk was found
    int channels = 0;
    double sampleRate = 0.0;        // Hz, as stored; may be 0 or not finite
    int bitsPerSample = 0;
    bool floatingPoint = false;
    /** The encoding of samples no reader here decodes, named for the user ("ADPCM", "'ima4'"),
        or empty when the samples are plain PCM or 32-bit floating point. */
    juce::String unsupportedEncoding;

    /** Reads from the stream's current position; the position afterwards is unspecified. */
    static WaveFileHeader read (juce::InputStream&);

    static constexpr int maxChunksLookedAt = 256;
};

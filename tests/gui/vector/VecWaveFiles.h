#pragma once
// Writes the short audio files the vector import tests read: generated here, in a temporary
// folder that goes away with the object.
#include <juce_audio_formats/juce_audio_formats.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

struct VecWaveFiles
{
    juce::TemporaryFile folderHandle;
    juce::File folder;

    VecWaveFiles() : folder (folderHandle.getFile())
    {
        folder.createDirectory();
    }

    ~VecWaveFiles() { folder.deleteRecursively(); }

    /** A file of `frames` frames whose sample i of channel c is value (i, c). */
    juce::File write (const juce::String& name, int frames, double rate,
                      const std::function<float (int, int)>& value, int channels = 1, int bits = 32) const
    {
        auto file = folder.getChildFile (name);
        file.deleteFile();
        std::unique_ptr<juce::AudioFormat> format;
        if (name.endsWithIgnoreCase (".aif") || name.endsWithIgnoreCase (".aiff"))
        {
            format = std::make_unique<juce::AiffAudioFormat>();
            bits = juce::jmin (bits, 24);   // AIFF holds integers only
        }
        else
            format = std::make_unique<juce::WavAudioFormat>();

        juce::AudioBuffer<float> data (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                data.setSample (c, i, value (i, c));

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), rate, (unsigned int) channels, bits, {}, 0));
        if (writer == nullptr)
            return {};
        stream.release();
        writer->writeFromAudioSampleBuffer (data, 0, frames);
        return file;
    }

    /** A WAV file written byte by byte, so that its header can say what the framework's
        writer never would: any format tag, channel count, rate and sample size. `data` holds
        the bytes of the data chunk. */
    juce::File rawWav (const juce::String& name, int formatTag, int channels, juce::uint32 rate, int bits,
                       const juce::MemoryBlock& data) const
    {
        juce::MemoryOutputStream out;
        const int blockAlign = channels * bits / 8;
        out.write ("RIFF", 4);
        out.writeInt (4 + 8 + 16 + 8 + (int) data.getSize());
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort ((short) formatTag);
        out.writeShort ((short) channels);
        out.writeInt ((int) rate);
        out.writeInt ((int) (rate * (juce::uint32) blockAlign));
        out.writeShort ((short) blockAlign);
        out.writeShort ((short) bits);
        out.write ("data", 4);
        out.writeInt ((int) data.getSize());
        out << data;
        return save (name, out.getMemoryBlock());
    }

    /** An AIFF (or, with a compression type, AIFC) file of 16-bit frames written byte by
        byte, its rate stored as the format's 80-bit float. */
    juce::File rawAiff (const juce::String& name, int channels, int frames, double rate, const char* compression = nullptr) const
    {
        juce::MemoryOutputStream out;
        const int dataBytes = channels * frames * 2;
        const int commBytes = compression != nullptr ? 24 : 18;
        out.write ("FORM", 4);
        out.writeIntBigEndian (4 + 8 + commBytes + 8 + 8 + dataBytes);
        out.write (compression != nullptr ? "AIFC" : "AIFF", 4);
        out.write ("COMM", 4);
        out.writeIntBigEndian (commBytes);
        out.writeShortBigEndian ((short) channels);
        out.writeIntBigEndian (frames);
        out.writeShortBigEndian (16);
        juce::uint8 extended[10] {};
        if (rate > 0.0)
        {
            int exponent = 0;
            const double mantissa = std::frexp (rate, &exponent);   // rate = mantissa x 2^exponent, 0.5 <= mantissa < 1
            const auto bits = (juce::uint64) std::ldexp (mantissa, 64);
            const int stored = exponent - 1 + 16383;
            extended[0] = (juce::uint8) (stored >> 8);
            extended[1] = (juce::uint8) stored;
            for (int i = 0; i < 8; ++i)
                extended[2 + i] = (juce::uint8) (bits >> (56 - 8 * i));
        }
        out.write (extended, 10);
        if (compression != nullptr)
        {
            out.write (compression, 4);
            out.writeShort (0);   // empty name, padded
        }
        out.write ("SSND", 4);
        out.writeIntBigEndian (8 + dataBytes);
        out.writeIntBigEndian (0);
        out.writeIntBigEndian (0);
        for (int i = 0; i < frames * channels; ++i)
            out.writeShortBigEndian ((short) ((i % 64) * 400 - 12800));
        return save (name, out.getMemoryBlock());
    }

    juce::File save (const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        auto file = folder.getChildFile (name);
        file.deleteFile();
        if (bytes.isEmpty())
            file.create();   // the framework deletes a file it is asked to replace with nothing
        else
            file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** A sine cycle of the given frames at 44.1 kHz. */
    juce::File sine (const juce::String& name, int frames, double rate = 44100.0) const
    {
        return write (name, frames, rate, [frames] (int i, int) {
            return 0.8f * std::sin (juce::MathConstants<float>::twoPi * (float) i / (float) frames); });
    }

    /** A file a musician may come across, and what the import makes of it: a table, or a
        refusal whose reason names the file and contains `reason`. */
    struct Case
    {
        juce::File file;
        const char* reason;   // nullptr: a table is made
    };

    /** Every kind of file the single-cycle import meets, good and bad, made in the folder. */
    std::vector<Case> importCases() const
    {
        const auto nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
        const auto sineAt = [this] (const char* name, int frames, double rate) { return sine (name, frames, rate); };
        const auto pcm16 = [] (int frames, int channels)
        {
            juce::MemoryBlock data ((size_t) (frames * channels * 2), true);
            return data;
        };
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 8, 8, true), png);

        return {
            { sineAt ("rate1hz.wav", 1000, 1.0), nullptr },           // legal, and the rate does not matter
            { sineAt ("rate2ghz.wav", 1000, 2.0e9), nullptr },
            { sineAt ("frames64.wav", 64, 44100.0), nullptr },
            { sineAt ("frames2048.aif", 2048, 96000.0), nullptr },
            { write ("huge.wav", 600, 44100.0, [] (int i, int) { return 1.0e38f * std::sin ((float) i * 0.0104719755f); }), nullptr },
            { write ("frames1.wav", 1, 44100.0, [] (int, int) { return 0.5f; }), "1 frame;" },
            { write ("frames63.wav", 63, 44100.0, [] (int, int) { return 0.5f; }), "63 frames" },
            { write ("frames2049.wav", 2049, 44100.0, [] (int, int) { return 0.5f; }), "2049 frames" },
            { rawWav ("rate0.wav", 1, 1, 0, 16, pcm16 (256, 1)), "0 Hz" },
            { rawAiff ("rate0.aif", 1, 256, 0.0), "0 Hz" },
            { rawWav ("nochannels.wav", 1, 0, 44100, 16, pcm16 (256, 1)), "no audio channels" },
            { rawWav ("manychannels.wav", 1, 2000, 44100, 32, juce::MemoryBlock (2000 * 4 * 64, true)), "2000 channels" },
            { rawWav ("adpcm.wav", 2, 1, 44100, 4, pcm16 (256, 1)), "ADPCM" },
            { rawWav ("twelvebit.wav", 1, 1, 44100, 12, pcm16 (256, 1)), "12-bit" },
            { rawWav ("double.wav", 3, 1, 44100, 64, juce::MemoryBlock (256 * 8, true)), "64-bit" },
            { rawAiff ("ima4.aif", 1, 256, 44100.0, "ima4"), "'ima4'" },
            { save ("empty.wav", {}), "is empty" },
            { save ("picture.wav", png.getMemoryBlock()), "not a WAV or AIFF file" },
            { write ("allnan.wav", 512, 44100.0, [nan] (int, int) { return nan; }), "not numbers" },
            { write ("someinf.wav", 512, 44100.0, [inf] (int i, int) { return i == 100 ? inf : i == 200 ? -inf : 0.5f; }), "not numbers" },
        };
    }
};

#pragma once
// Writes the short audio files the vector import tests read: generated here, in a temporary
// folder that goes away with the object.
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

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

    /** A sine cycle of the given frames at 44.1 kHz. */
    juce::File sine (const juce::String& name, int frames, double rate = 44100.0) const
    {
        return write (name, frames, rate, [frames] (int i, int) {
            return 0.8f * std::sin (juce::MathConstants<float>::twoPi * (float) i / (float) frames); });
    }
};

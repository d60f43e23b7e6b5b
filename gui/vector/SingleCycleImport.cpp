#include "gui/vector/SingleCycleImport.h"
#include "model/ZuFileGuard.h"

#include <cmath>

namespace
{
// The interpolator reads a little ahead on some ratios; zeros past the end keep it in bounds
// without changing what the real samples give.
constexpr int readPadding = 8;

void zeroNonFinite (float* d, int n)
{
    for (int i = 0; i < n; ++i)
        if (! std::isfinite (d[i]))
            d[i] = 0.0f;
}

/** Passes a file's bytes through and notes when a read comes back short: the file ended
    before what was asked of it. */
class EndWatchStream final : public juce::InputStream
{
public:
    explicit EndWatchStream (std::unique_ptr<juce::InputStream> s) : source (std::move (s)) {}

    juce::int64 getTotalLength() override        { return source->getTotalLength(); }
    bool isExhausted() override                  { return source->isExhausted(); }
    juce::int64 getPosition() override           { return source->getPosition(); }
    bool setPosition (juce::int64 pos) override  { return source->setPosition (pos); }

    int read (void* dest, int numBytes) override
    {
        const int got = source->read (dest, numBytes);
        endReached = endReached || got < numBytes;
        return got;
    }

    bool endReached = false;

private:
    std::unique_ptr<juce::InputStream> source;
};

/** Formats whose readers take exactly the bytes of the frames asked for, so a short read means
    missing frames. Compressed formats read ahead in blocks and run into the end normally. */
bool holdsPlainFrames (const juce::AudioFormat& format)
{
    return dynamic_cast<const juce::WavAudioFormat*> (&format) != nullptr
        || dynamic_cast<const juce::AiffAudioFormat*> (&format) != nullptr;
}
} // namespace

bool SingleCycleImport::extensionAccepted (const juce::File& file, const juce::AudioFormatManager& formats)
{
    const auto extension = file.getFileExtension();
    return extension.length() > 1 && formats.findFormatForFileExtension (extension) != nullptr;
}

bool SingleCycleImport::read (juce::AudioFormatReader& reader, Result& result)
{
    const double ratio = reader.sampleRate * (1.0 / referenceRate);
    const auto frames = reader.lengthInSamples;
    if ((juce::uint64) (frames - minFrames) > (juce::uint64) (maxFrames - minFrames) || ! (ratio > 0.0))
        return false;

    const int numFrames = (int) frames;
    juce::AudioBuffer<float> input (1, numFrames + readPadding);
    input.clear();
    // Only the first channel is used: a one-channel buffer takes just that from the reader.
    if (! reader.read (&input, 0, numFrames, 0, true, true))
        return false;
    zeroNonFinite (input.getWritePointer (0), numFrames);

    juce::AudioBuffer<float> converted;
    int n = numFrames;
    if (ratio == 1.0)
    {
        converted.setSize (1, numFrames);
        converted.copyFrom (0, 0, input, 0, 0, numFrames);
    }
    else
    {
        n = (int) ((double) numFrames / ratio);
        if (n < 1)
            return false;   // nothing would be left to stretch
        converted.setSize (1, n + readPadding);
        converted.clear();
        juce::LagrangeInterpolator interpolator;
        interpolator.reset();
        interpolator.process (ratio, input.getReadPointer (0), converted.getWritePointer (0), n);
        zeroNonFinite (converted.getWritePointer (0), n);
    }

    std::array<double, tableLength> table {};
    if (n == tableLength)
    {
        const auto* s = converted.getReadPointer (0);
        for (int i = 0; i < tableLength; ++i)
            table[(size_t) i] = (double) s[i];
    }
    else
    {
        juce::AudioBuffer<float> stretched (1, tableLength);
        juce::LagrangeInterpolator interpolator;
        interpolator.reset();
        interpolator.process ((double) n * (1.0 / tableLength), converted.getReadPointer (0), stretched.getWritePointer (0), tableLength);
        const auto* s = stretched.getReadPointer (0);
        for (int i = 0; i < tableLength; ++i)
            table[(size_t) i] = std::isfinite (s[i]) ? (double) juce::jlimit (-1.0f, 1.0f, s[i]) : 0.0;
    }

    result.table = table;
    result.samples.setSize (1, n);
    result.samples.copyFrom (0, 0, converted, 0, 0, n);
    return true;
}

bool SingleCycleImport::readFile (const juce::File& file, juce::AudioFormatManager& formats, Result& result,
                                  juce::String* failure)
{
    const auto quoted = "\"" + file.getFileName() + "\"";
    const auto fail = [failure] (const juce::String& why)
    {
        if (failure != nullptr)
            *failure = why;
        return false;
    };

    // Read once, through the guard, when a format takes the name: a FIFO, a device or a file
    // far larger than any single cycle is refused before any reader sees it.
    juce::MemoryBlock bytes;
    bool bytesRead = false;
    for (auto* format : formats)
    {
        if (! format->canHandleFile (file))
            continue;

        if (! bytesRead)
        {
            if (const auto read = vantor::readFileFromOutside (file, vantor::maxWaveFileBytes, bytes); read.failed())
                return fail (quoted + " could not be read: " + read.getErrorMessage() + ".");
            bytesRead = true;
        }
        auto source = std::make_unique<juce::MemoryInputStream> (bytes, false);

        auto watch = std::make_unique<EndWatchStream> (std::move (source));
        auto* watched = watch.get();
        // The format takes the stream: the reader owns it, or it is deleted when opening fails.
        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (watch.release(), true));
        if (reader == nullptr)
            continue;

        const auto frames = reader->lengthInSamples;
        if (frames < minFrames || frames > maxFrames)
            return fail (quoted + " holds " + juce::String (frames) + " frames; a single cycle needs "
                         + juce::String (minFrames) + " to " + juce::String (maxFrames) + ".");

        watched->endReached = false;   // looking through the chunks may run into the end
        Result candidate;
        if (! read (*reader, candidate) || (holdsPlainFrames (*format) && watched->endReached))
            return fail (quoted + " could not be read whole: the file is damaged or cut short.");

        result = std::move (candidate);
        return true;
    }
    return fail (quoted + " is not a WAV or AIFF file that can be read.");
}

juce::Path SingleCycleImport::wavePath (const float* samples, int n)
{
    juce::Path path;
    if (samples == nullptr || n <= 0)
        return path;

    const float step = 1.0f / juce::jmax ((float) (n - 1), 1.0f);
    path.startNewSubPath (0.0f, 1.0f - (1.0f + samples[0]) * 0.5f);
    float x = 0.0f;
    for (int i = 1; i < n; ++i)
    {
        x += step;
        path.lineTo (x, 1.0f - (1.0f + samples[i]) * 0.5f);
    }
    return path;
}

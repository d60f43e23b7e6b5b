#include "gui/vector/SingleCycleImport.h"
#include "model/ZuFileGuard.h"
#include "model/ZuFilePath.h"

#include "gui/vector/WaveFileHeader.h"

#include <algorithm>
#include <cmath>

namespace
{
// The interpolator reads a little ahead on some ratios; zeros past the end keep it in bounds
// without changing what the real samples give.
constexpr int readPadding = 8;

/** Passes the bytes of a stream it does not own through and notes when a read comes back
    short: the file ended before what was asked of it. */
class EndWatchStream final : public juce::InputStream
{
public:
    explicit EndWatchStream (juce::InputStream& s) : source (s) {}

    juce::int64 getTotalLength() override        { return source.getTotalLength(); }
    bool isExhausted() override                  { return source.isExhausted(); }
    juce::int64 getPosition() override           { return source.getPosition(); }
    bool setPosition (juce::int64 pos) override  { return source.setPosition (pos); }

    int read (void* dest, int numBytes) override
    {
        const int got = source.read (dest, numBytes);
        endReached = endReached || got < numBytes;
        return got;
    }

    bool endReached = false;

private:
    juce::InputStream& source;
};

/** Formats whose readers take exactly the bytes of the frames asked for, so a short read means
    missing frames. Compressed formats read ahead in blocks and run into the end normally. */
bool holdsPlainFrames (const juce::AudioFormat& format)
{
    return dynamic_cast<const juce::WavAudioFormat*> (&format) != nullptr
        || dynamic_cast<const juce::AiffAudioFormat*> (&format) != nullptr;
}

/** Whether the format is the one a file of this kind must be read by; files of neither known
    kind go by their extension. */
bool formatFits (juce::AudioFormat& format, WaveFileHeader::Kind kind, const juce::File& file)
{
    switch (kind)
    {
        case WaveFileHeader::Kind::wav:  return dynamic_cast<juce::WavAudioFormat*> (&format) != nullptr;
        case WaveFileHeader::Kind::aiff: return dynamic_cast<juce::AiffAudioFormat*> (&format) != nullptr;
        case WaveFileHeader::Kind::unknown: break;
    }
    return format.canHandleFile (file);
}

juce::String channelCountProblem (juce::int64 channels)
{
    if (channels < 1)
        return "has no audio channels.";
    if (channels > SingleCycleImport::maxChannels)
        return "has " + juce::String (channels) + " channels; a single cycle can be read from files of up to "
             + juce::String (SingleCycleImport::maxChannels) + ".";
    return {};
}

juce::String sampleRateProblem (double rate)
{
    if (rate == 0.0)
        return "gives its sample rate as 0 Hz.";
    if (! (rate > 0.0) || ! std::isfinite (rate))
        return "gives no sample rate that can be read.";
    return {};
}

/** Why the header alone rules the file out, or empty. */
juce::String headerProblem (const WaveFileHeader& header)
{
    if (header.kind == WaveFileHeader::Kind::unknown)
        return {};
    if (! header.hasFormat)
        return "is damaged: it does not say how its audio is stored.";
    if (auto why = channelCountProblem (header.channels); why.isNotEmpty())
        return why;
    if (auto why = sampleRateProblem (header.sampleRate); why.isNotEmpty())
        return why;
    if (header.unsupportedEncoding.isNotEmpty())
        return "is stored as " + header.unsupportedEncoding
             + ", which cannot be read; PCM or 32-bit floating-point WAV and AIFF files can.";
    return {};
}
} // namespace

bool SingleCycleImport::extensionAccepted (const juce::File& file, const juce::AudioFormatManager& formats)
{
    const auto extension = file.getFileExtension();
    return extension.length() > 1 && formats.findFormatForFileExtension (extension) != nullptr;
}

bool SingleCycleImport::read (juce::AudioFormatReader& reader, Result& result, juce::String* failure)
{
    const auto fail = [failure] (const juce::String& why)
    {
        if (failure != nullptr)
            *failure = why;
        return false;
    };

    const auto frames = reader.lengthInSamples;
    if (frames < minFrames || frames > maxFrames)
        return fail ("holds " + juce::String (frames) + (frames == 1 ? " frame" : " frames") + "; a single cycle needs "
                     + juce::String (minFrames) + " to " + juce::String (maxFrames) + ".");
    if (auto why = channelCountProblem (reader.numChannels); why.isNotEmpty())
        return fail (why);
    if (auto why = sampleRateProblem (reader.sampleRate); why.isNotEmpty())
        return fail (why);

    const int numFrames = (int) frames;
    juce::AudioBuffer<float> input (1, numFrames);
    input.clear();
    // Only the first channel is used: a one-channel buffer takes just that from the reader.
    if (! reader.read (&input, 0, numFrames, 0, true, true))
        return fail ("could not be read whole: the file is damaged or cut short.");

    const auto* s = input.getReadPointer (0);
    if (! std::all_of (s, s + numFrames, [] (float v) { return std::isfinite (v); }))
        return fail ("holds samples that are not numbers (NaN) or are infinite; a wave needs finite values.");

    result.table = makeTable (s, numFrames);
    result.samples = std::move (input);
    result.sampleRate = reader.sampleRate;
    return true;
}

SingleCycleImport::Table SingleCycleImport::makeTable (const float* samples, int n)
{
    Table table {};
    if (samples == nullptr || n < 1 || n > maxFrames)
        return table;

    double peak = 0.0;
    for (int i = 0; i < n; ++i)
        if (std::isfinite (samples[i]))
            peak = std::max (peak, (double) std::abs (samples[i]));
    // Divided in double: the reciprocal of a peak near the float limit is not a normal float.
    const double divisor = peak > 1.0 ? peak : 1.0;
    const auto level = [samples, divisor] (int i) { return std::isfinite (samples[i]) ? (double) samples[i] / divisor : 0.0; };

    if (n == tableLength)
    {
        for (int i = 0; i < tableLength; ++i)
            table[(size_t) i] = level (i);
        return table;
    }

    std::array<float, maxFrames + readPadding> input {};
    for (int i = 0; i < n; ++i)
        input[(size_t) i] = (float) level (i);
    std::array<float, tableLength> stretched {};
    juce::LagrangeInterpolator interpolator;
    interpolator.reset();
    interpolator.process ((double) n * (1.0 / tableLength), input.data(), stretched.data(), tableLength);
    for (int i = 0; i < tableLength; ++i)
    {
        const float v = stretched[(size_t) i];
        table[(size_t) i] = std::isfinite (v) ? (double) juce::jlimit (-1.0f, 1.0f, v) : 0.0;
    }
    return table;
}

bool SingleCycleImport::readFile (const juce::File& file, juce::AudioFormatManager& formats, Result& result,
                                  juce::String* failure)
{
    const auto quoted = "\"" + ZuFilePath::of (file).nameText() + "\"";
    const auto fail = [failure, &quoted] (const juce::String& why)
    {
        if (failure != nullptr)
            *failure = quoted + " " + why;
        return false;
    };

    // The one place a wave file is read, for the preview and the import alike: once, through
    // the guard, so a FIFO, a device or a file far larger than any single cycle is refused
    // before any reader sees it.
    juce::MemoryBlock bytes;
    if (const auto read = vantor::readFileFromOutside (file, vantor::maxWaveFileBytes, bytes); read.failed())
        return fail ("could not be read: " + read.getErrorMessage() + ".");
    if (bytes.isEmpty())
        return fail ("is empty.");
    auto source = std::make_unique<juce::MemoryInputStream> (bytes, false);

    const auto header = WaveFileHeader::read (*source);
    if (auto why = headerProblem (header); why.isNotEmpty())
        return fail (why);

    for (auto* format : formats)
    {
        if (! formatFits (*format, header.kind, file) || ! source->setPosition (0))
            continue;

        auto watch = std::make_unique<EndWatchStream> (*source);
        auto* watched = watch.get();
        // The format takes the watch: the reader owns it, or it is deleted when opening fails.
        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (watch.release(), true));
        if (reader == nullptr)
            continue;

        watched->endReached = false;   // looking through the chunks may run into the end
        Result candidate;
        juce::String why;
        if (! read (*reader, candidate, &why))
            return fail (why);
        if (holdsPlainFrames (*format) && watched->endReached)
            return fail ("could not be read whole: the file is damaged or cut short.");

        result = std::move (candidate);
        return true;
    }
    if (header.kind != WaveFileHeader::Kind::unknown)
        return fail ("could not be read: the file is damaged.");
    return fail ("is not a WAV or AIFF file that can be read.");
}

juce::Path SingleCycleImport::tablePath (const Table& table)
{
    double peak = 1.0;
    for (const double v : table)
        if (std::isfinite (v))
            peak = std::max (peak, std::abs (v));

    juce::Path path;
    float x = 0.0f;
    for (int j = 0; j < tableLength; ++j)
    {
        const double v = table[(size_t) j];
        const auto y = (float) (1.0 - (1.0 + (std::isfinite (v) ? v / peak : 0.0)) * 0.5);
        if (j == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
        x += 0.00048851f;   // close to 1/2047, summed as the display always did
    }
    return path;
}

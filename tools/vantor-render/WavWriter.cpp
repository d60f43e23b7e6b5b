/*
 * Turns one-buffer-per-channel float audio into an interleaved, little-endian WAV file whose
 * length is not known until the end. The constructor writes a header for zero frames, write()
 * appends samples behind it and adds to the frame count, and finish() goes back to the start and
 * writes the same header with the final sizes. The frame count ties these together: write() caps
 * it so that the 32-bit sizes in writeHeader() cannot wrap.
 */
#include "tools/vantor-render/WavWriter.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace vantor::render
{
namespace
{
void put16 (std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back (static_cast<std::uint8_t> (v));
    out.push_back (static_cast<std::uint8_t> (v >> 8));
}

void put32 (std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16 (out, v & 0xffff);
    put16 (out, v >> 16);
}

void putTag (std::vector<std::uint8_t>& out, const char* tag)
{
    out.insert (out.end(), tag, tag + 4);
}
} // namespace

WavWriter::WavWriter (const std::string& filePath, int rate, int channels)
    : path (filePath), sampleRate (rate), numChannels (channels)
{
    if (rate <= 0 || channels <= 0 || channels > 64)
        throw std::invalid_argument ("WAV writer: bad sample rate or channel count");

    file = std::fopen (path.c_str(), "wb");

    if (file == nullptr)
        throw std::runtime_error ("cannot write WAV file '" + path + "': " + std::strerror (errno));

    writeHeader();
}

// A destructor must not throw, so an error while closing is dropped here. A caller that needs to
// hear of it has to call finish() itself.
WavWriter::~WavWriter()
{
    if (file != nullptr)
    {
        try { finish(); }
        catch (...) {}
    }
}

// Seeks to byte 0 and leaves the position at byte 58, where the first write() has to start. Its
// length must stay equal to headerBytes, or the size fields would be wrong.
void WavWriter::writeHeader()
{
    const auto bytesPerFrame = static_cast<std::uint32_t> (numChannels) * 4u;
    const auto dataBytes = static_cast<std::uint32_t> (frames * bytesPerFrame);

    std::vector<std::uint8_t> h;
    putTag (h, "RIFF");
    // The RIFF size leaves out its own tag and size field: one stereo frame is 8 data bytes,
    // giving 58 - 8 + 8 = 58.
    put32 (h, headerBytes - 8 + dataBytes);
    putTag (h, "WAVE");

    putTag (h, "fmt ");
    put32 (h, 18);
    put16 (h, 3); // IEEE float
    put16 (h, static_cast<std::uint32_t> (numChannels));
    put32 (h, static_cast<std::uint32_t> (sampleRate));
    put32 (h, static_cast<std::uint32_t> (sampleRate) * bytesPerFrame);
    put16 (h, bytesPerFrame);
    put16 (h, 32);
    put16 (h, 0);

    putTag (h, "fact");
    put32 (h, 4);
    put32 (h, static_cast<std::uint32_t> (frames));

    putTag (h, "data");
    put32 (h, dataBytes);

    if (std::fseek (file, 0, SEEK_SET) != 0 || std::fwrite (h.data(), 1, h.size(), file) != h.size())
        throw std::runtime_error ("cannot write WAV file '" + path + "': " + std::strerror (errno));
}

void WavWriter::write (const float* const* channels, int numFrames)
{
    if (file == nullptr)
        throw std::logic_error ("WAV writer: write after finish");

    if (numFrames <= 0)
        return;

    const auto bytesPerFrame = static_cast<std::uint64_t> (numChannels) * 4u;
    // The header uses up part of the 32-bit range: in stereo, (4294967295 - 58) / 8 allows
    // 536870904 frames.
    const auto maxFrames = (std::numeric_limits<std::uint32_t>::max() - headerBytes) / bytesPerFrame;

    if (frames + static_cast<std::uint64_t> (numFrames) > maxFrames)
        throw std::runtime_error ("WAV file '" + path + "' would exceed 4 GiB; render a shorter time");

    scratch.resize (static_cast<std::size_t> (numFrames) * bytesPerFrame);
    auto* out = scratch.data();

    for (int i = 0; i < numFrames; ++i)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &channels[ch][i], 4);
            *out++ = static_cast<std::uint8_t> (bits);
            *out++ = static_cast<std::uint8_t> (bits >> 8);
            *out++ = static_cast<std::uint8_t> (bits >> 16);
            *out++ = static_cast<std::uint8_t> (bits >> 24);
        }
    }

    if (std::fwrite (scratch.data(), 1, scratch.size(), file) != scratch.size())
        throw std::runtime_error ("cannot write WAV file '" + path + "': " + std::strerror (errno));

    // Added after the full write, so a block that failed is not counted in the header.
    frames += static_cast<std::uint64_t> (numFrames);
}

void WavWriter::finish()
{
    if (file == nullptr)
        return;

    auto* f = file;
    std::string error;

    try
    {
        writeHeader();
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }

    // Cleared before fclose, so that a second finish() or the destructor does not close the file
    // again. Closing goes ahead even if the header failed, and the first error is the one
    // reported.
    file = nullptr;

    if (std::fclose (f) != 0 && error.empty())
        error = "cannot write WAV file '" + path + "': " + std::strerror (errno);

    if (! error.empty())
        throw std::runtime_error (error);
}
} // namespace vantor::render

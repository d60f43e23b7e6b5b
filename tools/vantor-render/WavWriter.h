#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vantor::render
{
/** Writes 32-bit IEEE float WAV files (format tag 3, with the 'fact' chunk such files carry).
    Sizes in the header are filled in by finish(). Throws std::runtime_error on any I/O fault
    and refuses to grow past the 4 GiB a RIFF file can describe. */
class WavWriter
{
public:
    WavWriter (const std::string& path, int sampleRate, int numChannels);
    ~WavWriter();

    WavWriter (const WavWriter&) = delete;
    WavWriter& operator= (const WavWriter&) = delete;

    /** Appends numFrames frames, interleaving one pointer per channel. */
    void write (const float* const* channels, int numFrames);

    /** Completes the header and closes the file. */
    void finish();

    std::uint64_t framesWritten() const noexcept { return frames; }

    /** Bytes before the first sample: RIFF, fmt (18 bytes), fact and data headers. */
    static constexpr std::uint32_t headerBytes = 12 + 26 + 12 + 8;

private:
    void writeHeader();

    std::string path;
    std::FILE* file = nullptr;
    int sampleRate = 0;
    int numChannels = 0;
    std::uint64_t frames = 0;
    std::vector<std::uint8_t> scratch;
};
} // namespace vantor::render

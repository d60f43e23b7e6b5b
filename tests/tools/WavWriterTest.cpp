/*
 * Checks the WAV writer by reading its finished files back as raw bytes. The writer streams planar
 * channels into interleaved 32-bit float frames and has to complete the sizes in the header at the
 * end, through finish or its destructor. The tests therefore close the writer before they read,
 * and compare header fields at fixed offsets.
 */
#include "tools/vantor-render/WavWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantor::render
{
namespace
{
std::vector<std::uint8_t> readAll (const std::filesystem::path& p)
{
    std::ifstream in (p, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// Reads four bytes, lowest first. The top byte is widened to unsigned before the shift, because
// 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t u32 (const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t (b[at + 3]) << 24);
}

std::uint32_t u16 (const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

// The length is given explicitly because a chunk tag has no terminator.
std::string tag (const std::vector<std::uint8_t>& b, std::size_t at)
{
    return { reinterpret_cast<const char*> (b.data() + at), 4 };
}

// Copies the bit pattern, so samples can be compared exactly.
float sampleAt (const std::vector<std::uint8_t>& b, std::size_t at)
{
    const auto bits = u32 (b, at);
    float f;
    std::memcpy (&f, &bits, 4);
    return f;
}

// A path built from the random seed and the test's name, so tests in one run do not share a file.
// Declared before the writer, it outlives it and removes the file at the end of the test.
struct TempWav
{
    std::filesystem::path path = std::filesystem::temp_directory_path()
                                 / ("vantor_wav_test_" + std::to_string (::testing::UnitTest::GetInstance()->random_seed())
                                    + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
    ~TempWav() { std::filesystem::remove (path); }
};
} // namespace

TEST (RenderHostWavWriter, WritesAFloatStereoFileWithCorrectHeaderAndInterleaving)
{
    TempWav tmp;
    const float left[] { 0.0f, 0.5f, -1.0f, 1.5f, -0.25f };
    // Values beyond ±1 and the smallest denormal must come back unchanged, neither clipped nor
    // flushed to zero.
    const float right[] { 1.0f, -0.5f, std::numeric_limits<float>::denorm_min(), -2.0f, 0.125f };

    {
        WavWriter w (tmp.path.string(), 44100, 2);
        const float* firstPart[] { left, right };
        // Continues at frame 3, where the first part stops, so the two writes must join without a
        // gap.
        const float* secondPart[] { left + 3, right + 3 };
        w.write (firstPart, 3);
        w.write (secondPart, 2);
        // A write of no frames must leave the count at 5.
        w.write (secondPart, 0);
        EXPECT_EQ (w.framesWritten(), 5u);
        w.finish();
        EXPECT_THROW (w.write (firstPart, 1), std::logic_error);
    }

    const auto b = readAll (tmp.path);
    // The header takes 58 bytes and each stereo frame 8, so 98 in all. Stopping here on a short
    // file keeps the reads below in bounds.
    ASSERT_EQ (b.size(), WavWriter::headerBytes + 5 * 8);

    EXPECT_EQ (tag (b, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes.
    EXPECT_EQ (u32 (b, 4), b.size() - 8);
    EXPECT_EQ (tag (b, 8), "WAVE");
    EXPECT_EQ (tag (b, 12), "fmt ");
    EXPECT_EQ (u32 (b, 16), 18u);
    EXPECT_EQ (u16 (b, 20), 3u);          // IEEE float
    EXPECT_EQ (u16 (b, 22), 2u);          // channels
    EXPECT_EQ (u32 (b, 24), 44100u);      // frames per second
    EXPECT_EQ (u32 (b, 28), 44100u * 8);  // bytes per second
    EXPECT_EQ (u16 (b, 32), 8u);          // bytes per frame
    EXPECT_EQ (u16 (b, 34), 32u);         // bits per sample
    EXPECT_EQ (u16 (b, 36), 0u);          // no extension
    EXPECT_EQ (tag (b, 38), "fact");
    EXPECT_EQ (u32 (b, 42), 4u);
    EXPECT_EQ (u32 (b, 46), 5u);          // frames
    EXPECT_EQ (tag (b, 50), "data");
    EXPECT_EQ (u32 (b, 54), 40u);

    for (std::size_t i = 0; i < 5; ++i)
    {
        // Frame i starts at 58 + 8 * i, left sample first and right 4 bytes later.
        EXPECT_EQ (sampleAt (b, WavWriter::headerBytes + i * 8), left[i]) << i;
        EXPECT_EQ (sampleAt (b, WavWriter::headerBytes + i * 8 + 4), right[i]) << i;
    }
}

TEST (RenderHostWavWriter, DestructorCompletesTheHeader)
{
    TempWav tmp;
    const float mono[] { 0.25f, 0.5f };
    const float* channels[] { mono };

    {
        // finish is not called: leaving the scope has to fill in the sizes.
        WavWriter w (tmp.path.string(), 48000, 1);
        w.write (channels, 2);
    }

    const auto b = readAll (tmp.path);
    ASSERT_EQ (b.size(), WavWriter::headerBytes + 2 * 4);
    EXPECT_EQ (u32 (b, 4), b.size() - 8);
    EXPECT_EQ (u32 (b, 46), 2u);
    EXPECT_EQ (u32 (b, 54), 8u);
}

TEST (RenderHostWavWriter, EmptyRenderIsAValidFile)
{
    TempWav tmp;
    WavWriter (tmp.path.string(), 48000, 2).finish();

    const auto b = readAll (tmp.path);
    ASSERT_EQ (b.size(), WavWriter::headerBytes);
    // With no frames the file is the header alone, so the RIFF size is 58 - 8 = 50.
    EXPECT_EQ (u32 (b, 4), WavWriter::headerBytes - 8);
    EXPECT_EQ (u32 (b, 54), 0u);
}

TEST (RenderHostWavWriter, UnwritablePathThrows)
{
    // The constructor itself must fail, before any audio is rendered into the writer.
    EXPECT_THROW (WavWriter ("/nonexistent/folder/out.wav", 48000, 2), std::runtime_error);
}
} // namespace vantor::render

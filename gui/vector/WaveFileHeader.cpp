/*
 * Finds the format chunk of a WAV or AIFF stream and turns it into a WaveFileHeader, without
 * touching the samples. read checks the first twelve bytes, then hops from chunk header to chunk
 * header and hands the format chunk to readWavFormat or readAiffCommon. Both fill the same struct
 * and name what the readers cannot decode in unsupportedEncoding. They take their fields in stored
 * order from the stream's position, so the order of reads and skips must match the chunk's layout.
 */
#include "gui/vector/WaveFileHeader.h"

#include <cmath>
#include <limits>

namespace
{
// Packs four characters the way readFourCC returns them, so the two compare directly: "fmt "
// becomes 0x666d7420.
constexpr juce::uint32 fourCC (const char* s) noexcept
{
    return (juce::uint32) (juce::uint8) s[0] << 24 | (juce::uint32) (juce::uint8) s[1] << 16
         | (juce::uint32) (juce::uint8) s[2] << 8 | (juce::uint32) (juce::uint8) s[3];
}

/** Four bytes as they stand in the file, first byte highest. */
juce::uint32 readFourCC (juce::InputStream& in)
{
    return (juce::uint32) in.readIntBigEndian();
}

bool isPlainSampleSize (int bits) noexcept
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

/** The 80-bit extended float AIFF stores its rate in. */
double extendedToDouble (const juce::uint8* b) noexcept
{
    // The sign bit is masked off here and applied at the end. For 44,100 Hz the exponent field is
    // 16398 and the mantissa is 0xAC44 followed by six zero bytes, so the result is the mantissa
    // times 2 to the power of 16398 - 16383 - 63 = -48, which is 44100.
    const int exponent = ((b[0] & 0x7f) << 8) | b[1];
    juce::uint64 mantissa = 0;
    for (int i = 2; i < 10; ++i)
        mantissa = (mantissa << 8) | b[i];
    if (exponent == 0 && mantissa == 0)
        return 0.0;
    // An all-ones exponent stands for infinity or not a number; both come back as NaN.
    if (exponent == 0x7fff)
        return std::numeric_limits<double>::quiet_NaN();
    const double value = std::ldexp ((double) mantissa, exponent - 16383 - 63);
    return (b[0] & 0x80) != 0 ? -value : value;
}

juce::String wavEncodingName (int tag)
{
    switch (tag)
    {
        case 0x0002: return "ADPCM";
        case 0x0011: return "IMA ADPCM";
        case 0x0006: return "A-law";
        case 0x0007: return "mu-law";
        case 0x0050:
        case 0x0055: return "MPEG audio";
        default: break;
    }
    if (tag >= 0x674f && tag <= 0x6771)
        return "Ogg Vorbis";
    return "encoding 0x" + juce::String::toHexString (tag).paddedLeft ('0', 4);
}

/** Sample size and kind as the readers take them: integers of 8 to 32 bits, or 32-bit floats. */
void checkSampleSize (WaveFileHeader& h)
{
    if (h.floatingPoint ? h.bitsPerSample != 32 : ! isPlainSampleSize (h.bitsPerSample))
        h.unsupportedEncoding = juce::String (h.bitsPerSample) + (h.floatingPoint ? "-bit floating-point samples" : "-bit samples");
}

void readWavFormat (juce::InputStream& in, juce::uint32 length, WaveFileHeader& h)
{
    h.hasFormat = true;
    const int tag = (juce::uint16) in.readShort();
    h.channels = (juce::uint16) in.readShort();
    h.sampleRate = (double) in.readInt();   // signed, as the reader takes it: above 2^31 Hz reads as below 0
    in.skipNextBytes (6);   // bytes per second, block align
    h.bitsPerSample = (juce::uint16) in.readShort();

    int kind = tag;
    // The sub-format GUID ends at byte 40: 16 basic bytes, 8 of extension, 16 of GUID. A shorter
    // chunk with this tag has no sub-format to judge, so unsupportedEncoding stays empty.
    if (tag == 0xfffe && length >= 40)
    {
        in.skipNextBytes (8);   // extension size, valid bits, channel mask
        kind = (int) (juce::uint32) in.readInt();   // first field of the sub-format GUID
    }
    if (kind == 1 || kind == 3)
    {
        h.floatingPoint = kind == 3;
        checkSampleSize (h);
    }
    else if (tag != 0xfffe || length >= 40)
        h.unsupportedEncoding = wavEncodingName (kind);
}

void readAiffCommon (juce::InputStream& in, juce::uint32 length, bool compressedKind, WaveFileHeader& h)
{
    h.hasFormat = true;
    h.channels = (juce::uint16) in.readShortBigEndian();
    in.skipNextBytes (4);   // frames: the readers count them
    h.bitsPerSample = (juce::uint16) in.readShortBigEndian();
    juce::uint8 rate[10] {};
    in.read (rate, 10);
    h.sampleRate = extendedToDouble (rate);

    // The fixed COMM fields take 2 + 4 + 2 + 10 = 18 bytes; in AIFC the compression type follows
    // them. Without it the samples are taken as integers.
    if (compressedKind && length > 18)
    {
        const auto compression = readFourCC (in);
        if (compression == fourCC ("fl32") || compression == fourCC ("FL32"))
            h.floatingPoint = true;
        else if (compression != fourCC ("NONE") && compression != fourCC ("twos") && compression != fourCC ("sowt"))
        {
            juce::String name;
            // Bytes outside printable ASCII move to its nearest end, so a zero byte shows as a
            // space.
            for (int shift = 24; shift >= 0; shift -= 8)
                name += juce::String::charToString ((juce::juce_wchar) juce::jlimit (32u, 126u, (compression >> shift) & 0xffu));
            h.unsupportedEncoding = "'" + name + "' compression";
            return;
        }
    }
    checkSampleSize (h);
}
} // namespace

WaveFileHeader WaveFileHeader::read (juce::InputStream& in)
{
    WaveFileHeader h;
    const auto start = in.getPosition();
    auto total = in.getTotalLength();
    if (total < 0)
        total = std::numeric_limits<juce::int64>::max();

    const auto form = readFourCC (in);
    in.skipNextBytes (4);
    const auto type = readFourCC (in);

    const bool riff = (form == fourCC ("RIFF") || form == fourCC ("RF64")) && type == fourCC ("WAVE");
    const bool iff = form == fourCC ("FORM") && (type == fourCC ("AIFF") || type == fourCC ("AIFC"));
    if (! riff && ! iff)
        return h;
    h.kind = riff ? Kind::wav : Kind::aiff;

    // Chunk by chunk to the format chunk; the lengths are little-endian in WAV, big-endian in
    // AIFF, and both pad odd lengths to even.
    auto position = start + 12;
    for (int i = 0; i < maxChunksLookedAt && position + 8 <= total; ++i)
    {
        if (! in.setPosition (position))
            break;
        const auto id = readFourCC (in);
        const auto length = (juce::uint32) (riff ? in.readInt() : in.readIntBigEndian());
        if (in.isExhausted())
            break;

        if (riff && id == fourCC ("fmt "))
        {
            readWavFormat (in, length, h);
            break;
        }
        if (iff && id == fourCC ("COMM"))
        {
            readAiffCommon (in, length, type == fourCC ("AIFC"), h);
            break;
        }
        // Summed in 64 bits, so a length near 2^32 cannot wrap and send the loop backwards. A
        // chunk of 5 bytes moves the position by 8 + 5 + 1 = 14.
        position += 8 + (juce::int64) length + (juce::int64) (length & 1u);
    }
    return h;
}

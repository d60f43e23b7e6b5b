#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <juce_core/juce_core.h>

namespace vantor
{
/** The longest preset name, author or label text kept from a document from outside (a host
    chunk, a preset file): far beyond anything typed into the editor, so no real preset loses a
    character, yet no restore keeps megabytes of it and hands them back to the host in every
    later chunk. Longer text is cut to this many characters. */
constexpr int maxPresetTextLength = 256;

/** The text cut to maxPresetTextLength characters. */
inline juce::String boundedPresetText (const juce::String& text)
{
    return text.length() > maxPresetTextLength ? text.substring (0, maxPresetTextLength) : text;
}

/** The length of the well-formed UTF-8 sequence of a character above U+007F at the start of
    `s` (`available` bytes), or 0 when none starts there: a truncated sequence, an overlong form,
    a surrogate or anything above U+10FFFF. */
inline size_t utf8SequenceLength (const unsigned char* s, size_t available) noexcept
{
    if (available == 0)
        return 0;

    // Continuation bytes after the lead, and the allowed range of the first of them (it is
    // narrower after E0, ED, F0 and F4: that is what rules out overlong forms, surrogates
    // and code points above U+10FFFF).
    const unsigned char lead = s[0];
    size_t extra = 0;
    unsigned char low = 0x80, high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)       extra = 1;
    else if (lead == 0xe0)                  { extra = 2; low = 0xa0; }
    else if (lead == 0xed)                  { extra = 2; high = 0x9f; }
    else if (lead >= 0xe1 && lead <= 0xef)  extra = 2;
    else if (lead == 0xf0)                  { extra = 3; low = 0x90; }
    else if (lead >= 0xf1 && lead <= 0xf3)  extra = 3;
    else if (lead == 0xf4)                  { extra = 3; high = 0x8f; }
    else
        return 0;

    if (available <= extra || s[1] < low || s[1] > high)
        return 0;
    for (size_t k = 2; k <= extra; ++k)   // a zero ends it here: it is no continuation byte
        if ((s[k] & 0xc0) != 0x80)
            return 0;
    return extra + 1;
}

/** Whether bytes from outside (a host chunk, a file, a stored string) are well-formed UTF-8 up
    to their end or first zero: no truncated sequence, no overlong form, no surrogate and
    nothing above U+10FFFF. The framework's own check lets overlong forms through, so this
    check is strict. */
inline bool isValidUtf8 (const void* data, size_t numBytes) noexcept
{
    if (data == nullptr)
        return numBytes == 0;

    const auto* s = static_cast<const unsigned char*> (data);
    size_t i = 0;
    while (i < numBytes && s[i] != 0)
    {
        const unsigned char lead = s[i];
        if (lead < 0x80)
        {
            // Nearly all of a document is ASCII: eight bytes at a time while none of them is
            // a zero or above 0x7f.
            ++i;
            constexpr std::uint64_t ones = 0x0101010101010101ull, highBits = 0x8080808080808080ull;
            while (numBytes - i >= 8)
            {
                std::uint64_t word;
                std::memcpy (&word, s + i, 8);
                if (((word | ((word - ones) & ~word)) & highBits) != 0)
                    break;
                i += 8;
            }
            continue;
        }

        const auto length = utf8SequenceLength (s + i, numBytes - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

inline bool isValidUtf8 (const juce::String& text) noexcept
{
    const auto* raw = text.toRawUTF8();
    return isValidUtf8 (raw, std::strlen (raw));
}
/** Bytes from outside that need not be UTF-8 (a file name from an old archive or another
    machine's locale) as text the framework can show and search: every byte that does not
    start a well-formed sequence (see isValidUtf8) becomes U+FFFD, everything else is kept. The
    one place such bytes become text; the bytes themselves stay for every file operation. */
inline juce::String textFromBytes (const char* data, size_t numBytes)
{
    std::string text;
    text.reserve (numBytes);
    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = (unsigned char) data[i];
        const size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        if (lead == 0 || numBytes - i < length || ! isValidUtf8 (data + i, length))
        {
            text += "\xef\xbf\xbd";   // U+FFFD; a zero byte too, which would end the text
            ++i;
            continue;
        }
        text.append (data + i, length);
        i += length;
    }
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

inline juce::String textFromBytes (std::string_view bytes)
{
    return textFromBytes (bytes.data(), bytes.size());
}

/** True when `text` has the framework's base-64 layout ("<size>.<digits>") with a size of at
    least `minBytes` and enough digits to carry every byte that size announces. A short,
    truncated or corrupted text fails, and so does a size no text could hold (or one that is
    negative or overflows), which keeps the framework's decoder from reserving memory the text
    cannot fill: it takes the size as it reads it. */
inline bool holdsWholeBase64Block (const juce::String& text, std::int64_t minBytes)
{
    // The digits of the framework's base-64 form, in value order.
    constexpr std::string_view base64Digits = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    const int dot = text.indexOfChar ('.');
    if (dot <= 0)
        return false;

    const auto sizeText = text.substring (0, dot);
    if (! sizeText.containsOnly ("0123456789") || sizeText.length() > 9)
        return false;

    const auto declaredBytes = (std::int64_t) sizeText.getLargeIntValue();
    if (declaredBytes < minBytes)
        return false;

    std::int64_t digits = 0;
    for (auto p = text.getCharPointer() + (dot + 1); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c > 127 || base64Digits.find ((char) c) == std::string_view::npos)
            return false;
        ++digits;
    }

    return digits * 6 >= declaredBytes * 8;
}
} // namespace vantor

#include <gtest/gtest.h>
#include "tests/TempFolder.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

// The framework's UTF-8 text as the build mends it (framework/MendedCore.cmake): a string made
// from any bytes holds exactly those bytes, in a buffer of the size its count asked for, and
// every walk over it (reading, stepping on and back, counting) agrees on where each character
// ends and never passes the terminating zero. The installed framework counted an overlong form
// such as C1 81 as one byte and copied two: every directory list holding such a name wrote past
// its string (run under the sanitizer build or valgrind to see the write itself).
namespace
{
struct ByteCase
{
    const char* name;
    std::string bytes;
};

std::string allOverlong255()
{
    std::string name;
    while (name.size() + 2 <= 255)
        name += "\xc1\x81";
    return name + "\xc0";   // 255 bytes, the last a lead with nothing after it
}

const std::vector<ByteCase>& byteCases()
{
    static const std::vector<ByteCase> cases {
        { "overlong C1 81",                "A\xc1\x81" "B" },
        { "overlong C0 80",                "\xc0\x80x" },
        { "overlong slash C0 AF",          "a\xc0\xaf" "b" },
        { "overlong three-byte E0 80 80",  "\xe0\x80\x80z" },
        { "overlong four-byte",            "\xf0\x80\x80\xaf" },
        { "invalid E9 FF",                 "BadDir-\xe9\xff" },
        { "lone continuation bytes",       "\x80\xbf" "a\x9f" },
        { "truncated two-byte at the end", "ab\xc3" },
        { "truncated three-byte at the end", "ab\xe2\x82" },
        { "truncated four-byte at the end", "ab\xf0\x9f\x98" },
        { "leads F5 to FF",                "\xf5\x80\x80\x80\xf8\x88\x80\x80\x80\xfc\x84\x80\x80\x80\x80\xfe\xff" },
        { "above U+10FFFF",                "\xf4\x90\x80\x80" },
        { "surrogate ED A0 80",            "\xed\xa0\x80\xed\xbf\xbf" },
        { "well-formed mixed",             "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9z" },
        { "well-formed next to broken",    "\xc3\xa9\xc3\xe2\x82\xac\xe2\x82" },
        { "255 bytes of overlong forms",   allOverlong255() },
    };
    return cases;
}

/** The character a byte that is no UTF-8 reads as: U+DC00 + the byte, a lone low surrogate
    that no well-formed UTF-8 decodes to. */
bool standsForAByte (juce::juce_wchar c)
{
    return c >= 0xdc80 && c <= 0xdcff;
}

std::string bytesOf (const juce::String& s)
{
    return std::string (s.toRawUTF8(), s.getNumBytesAsUTF8());
}

TEST (FrameworkUtf8, AStringFromAnyBytesHoldsThoseBytesAndEveryWalkAgrees)
{
    for (const auto& c : byteCases())
    {
        SCOPED_TRACE (c.name);
        const juce::String s (juce::CharPointer_UTF8 (c.bytes.c_str()));

        // Counted as the bytes it is, holding them unchanged.
        EXPECT_EQ (s.getNumBytesAsUTF8(), c.bytes.size());
        EXPECT_EQ (bytesOf (s), c.bytes);
        EXPECT_EQ (std::strlen (s.toRawUTF8()), c.bytes.size());

        // Stepping on, reading and counting agree, and end exactly at the terminating zero.
        // (Offsets, not pointers: a conversion to another encoding may move the string's bytes.)
        std::vector<size_t> starts;
        std::vector<juce::juce_wchar> chars;
        for (auto p = s.getCharPointer(); ! p.isEmpty(); ++p)
        {
            starts.push_back ((size_t) (p.getAddress() - s.toRawUTF8()));
            chars.push_back (*p);
            ASSERT_LE (starts.size(), c.bytes.size());
        }
        EXPECT_EQ ((size_t) s.length(), chars.size());
        auto walker = s.getCharPointer();
        for (auto expected : chars)
            EXPECT_EQ (walker.getAndAdvance(), expected);
        EXPECT_EQ (walker.getAddress(), s.toRawUTF8() + c.bytes.size());

        // Stepping back finds the same starts.
        auto back = s.getCharPointer().findTerminatingNull();
        for (auto it = starts.rbegin(); it != starts.rend(); ++it)
            EXPECT_EQ ((size_t) ((--back).getAddress() - s.toRawUTF8()), *it);

        // A byte that is no UTF-8 never reads as ASCII (an overlong "/" is no path separator),
        // nor as a surrogate pair's half or a value above U+10FFFF.
        for (auto ch : chars)
            EXPECT_TRUE (ch < 0xd800 || (ch > 0xdfff && ch <= 0x10ffff) || standsForAByte (ch))
                << std::hex << (int) ch;
        const auto asciiIn = (int) std::count_if (c.bytes.begin(), c.bytes.end(), [] (char b) { return (unsigned char) b < 0x80; });
        EXPECT_EQ ((int) std::count_if (chars.begin(), chars.end(), [] (juce::juce_wchar ch) { return ch < 0x80; }), asciiIn);

        // Through the other encodings and back: the same bytes, each copy sized by its count.
        // (UTF-16 pairs two such characters as one, which it counts and writes alike; no file
        // name passes through it here.)
        EXPECT_EQ (bytesOf (juce::String (s.toUTF32())), c.bytes);
        EXPECT_EQ (bytesOf (juce::String (s.toWideCharPointer())), c.bytes);
        EXPECT_GE (juce::String (s.toUTF16()).length(), 0);

        // Made from a byte range, a character limit, a byte buffer: whole characters that fit.
        EXPECT_EQ (bytesOf (juce::String::fromUTF8 (c.bytes.data(), (int) c.bytes.size())), c.bytes);
        for (size_t n = 0; n <= chars.size(); ++n)
        {
            const auto prefix = c.bytes.substr (0, n < starts.size() ? starts[n] : c.bytes.size());
            EXPECT_EQ (bytesOf (juce::String (juce::CharPointer_UTF8 (c.bytes.c_str()), n)), prefix) << n;
            EXPECT_EQ (bytesOf (s.substring (0, (int) n)), prefix) << n;
            EXPECT_EQ (bytesOf (s.substring ((int) n)), c.bytes.substr (prefix.size())) << n;
        }
        for (size_t room = 1; room <= c.bytes.size() + 1; ++room)
        {
            std::vector<char> buffer (room + 8, '#');
            const auto written = s.copyToUTF8 (buffer.data(), room);
            EXPECT_LE (written, room);
            EXPECT_TRUE (std::all_of (buffer.begin() + (long) room, buffer.end(), [] (char b) { return b == '#'; })) << room;
            EXPECT_EQ (c.bytes.compare (0, std::strlen (buffer.data()), buffer.data()), 0) << room;
        }

        // What the text operations of a file list do with a name.
        EXPECT_EQ (bytesOf (s + s), c.bytes + c.bytes);
        EXPECT_EQ (bytesOf (s.paddedLeft ('x', (int) chars.size() + 2)), "xx" + c.bytes);
        EXPECT_EQ (bytesOf (s.paddedRight ('x', (int) chars.size() + 2)), c.bytes + "xx");
        EXPECT_EQ (bytesOf (s.toLowerCase().toUpperCase()), bytesOf (s.toUpperCase()));
        EXPECT_EQ (bytesOf (s.trim()), bytesOf (s.trimStart().trimEnd()));
        juce::MemoryOutputStream stream;
        stream << s;
        EXPECT_EQ (std::string ((const char*) stream.getData(), stream.getDataSize()), c.bytes);
    }
}

TEST (FrameworkUtf8, DistinctBytesStayDistinctStrings)
{
    // Two names that differ only in bytes that are no UTF-8 are two names, not one.
    std::set<std::string> seen;
    std::vector<juce::String> strings;
    for (const auto& c : byteCases())
        strings.emplace_back (juce::CharPointer_UTF8 (c.bytes.c_str()));
    strings.emplace_back (juce::CharPointer_UTF8 ("BadDir-\xe9\xfe"));
    strings.emplace_back (juce::CharPointer_UTF8 ("A\xc1\x82" "B"));

    for (size_t i = 0; i < strings.size(); ++i)
        for (size_t j = 0; j < strings.size(); ++j)
            EXPECT_EQ (strings[i] == strings[j], i == j) << i << " " << j;
}

TEST (FrameworkUtf8, AFolderListsEveryNameByItsBytes)
{
    // The directory iterator makes each name a string: the place every chooser and file list
    // met the overflow. Each name comes back as the very bytes on disk, and the file it names
    // is found through it.
    const auto folder = vantor::test::newTempFolder ("vantor-utf8-names");
    std::set<std::string> expected;
    for (const auto& c : byteCases())
    {
        const auto path = folder.getFullPathName().toStdString() + "/" + c.bytes;
        const auto fd = ::creat (path.c_str(), 0600);
        ASSERT_GE (fd, 0) << c.name;
        ::close (fd);
        expected.insert (c.bytes);
    }

    std::set<std::string> listed;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        listed.insert (bytesOf (entry.getFile().getFileName()));
        EXPECT_TRUE (entry.getFile().existsAsFile()) << bytesOf (entry.getFile().getFileName());
        EXPECT_EQ (entry.getFile().getParentDirectory(), folder);
    }
    EXPECT_EQ (listed, expected);
    folder.deleteRecursively();
}
} // namespace

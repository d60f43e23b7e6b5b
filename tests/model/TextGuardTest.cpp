#include <gtest/gtest.h>

#include "model/ZuTextGuard.h"

#include <string>

namespace
{
// Text from a host chunk, a file or a stored string passes only when it is well-formed UTF-8.
// Overlong forms matter most: the framework's string copies size them by the character they
// decode to and then copy every byte, so one that got through overflowed the heap.
TEST (TextGuard, AcceptsWellFormedUtf8AndRefusesEverythingElse)
{
    const struct { const char* name; std::string bytes; bool valid; } cases[] = {
        { "empty",                          "",                              true },
        { "ASCII",                          "MIDIFX:10 80",                  true },
        { "two-byte",                       "\xc3\xa9",                      true },
        { "three-byte",                     "\xe0\xb2\xbe",                  true },
        { "four-byte",                      "\xf0\x9f\x8e\xb9",              true },
        { "highest code point",             "\xf4\x8f\xbf\xbf",              true },
        { "stops at the first zero",        std::string ("ab\0\xff", 4),     true },
        { "overlong two-byte",              "\xc0\x8d",                      false },
        { "overlong two-byte C1",           "\xc1\xbf",                      false },
        { "overlong three-byte",            "\xe0\x80\x8d",                  false },
        { "overlong four-byte",             "\xf0\x80\x80\x8d",              false },
        { "surrogate",                      "\xed\xa0\x80",                  false },
        { "above U+10FFFF",                 "\xf4\x90\x80\x80",              false },
        { "lead byte F5",                   "\xf5\x80\x80\x80",              false },
        { "five-byte lead",                 "<VN\xfb>",                      false },
        { "stray continuation byte",        "a\x80",                         false },
        { "truncated at the end",           "ab\xe2\x82",                    false },
        { "truncated by a zero",            std::string ("\xe2\0\xac", 3),   false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (vantor::isValidUtf8 (c.bytes.data(), c.bytes.size()), c.valid) << c.name;
        EXPECT_EQ (vantor::isValidUtf8 (juce::String::fromUTF8 (c.bytes.data(), (int) c.bytes.size())), c.valid) << c.name;
    }

    // Runs of ASCII are passed over several bytes at a time: a stray byte or a zero at any
    // position inside or after such a run is seen where it lies.
    for (size_t at = 0; at < 24; ++at)
    {
        std::string stray (24, 'a'), zero (24, 'a');
        stray[at] = '\x80';
        zero[at] = '\0';
        zero[(at + 1) % 24] = '\xff';
        EXPECT_FALSE (vantor::isValidUtf8 (stray.data(), stray.size())) << "stray byte at " << at;
        EXPECT_EQ (vantor::isValidUtf8 (zero.data(), zero.size()), at != 23) << "zero at " << at;
    }

    // The byte count limits the check: a sequence cut by it is truncated.
    EXPECT_FALSE (vantor::isValidUtf8 ("\xe2\x82\xac", 2));
    EXPECT_TRUE (vantor::isValidUtf8 (nullptr, 0));
    EXPECT_FALSE (vantor::isValidUtf8 (nullptr, 1));
}
} // namespace

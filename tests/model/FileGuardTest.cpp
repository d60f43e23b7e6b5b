/*
 * Puts files of many kinds in a temporary folder and checks that the guard functions either
 * deliver the content or give the expected reason, without hanging. The first test covers raw
 * bytes and the check-only form, the second covers documents parsed from such files. Both make the
 * guarded calls inside returnsWithin, because a FIFO or an endless device could otherwise block
 * the run, and the last test covers that helper itself.
 */
#include <gtest/gtest.h>

#include "model/ZuFileGuard.h"
#include "model/ZuXmlGuard.h"
#include "tests/OutsideFileFixtures.h"

namespace
{
using vantor::test::OutsideFileKind;

// Small enough to reach with a fixture file. The cases sit exactly on it and one byte over, so the
// bound itself is still accepted.
constexpr juce::int64 testBound = 1024 * 1024;

// Whatever lies at the path, the read returns at once with the file's bytes or a reason, and
// the check-only form agrees with it.
TEST (FileGuard, ReadsRegularFilesWithinTheBoundAndRefusesEverythingElse)
{
    const vantor::test::OutsideFileFolder temp;
    const auto file = temp.folder.getChildFile ("outside");

    // Each case makes its fixture and names the path to read.
    const auto at = [&] (bool made) { return made ? file : juce::File(); };
    // An empty refusal means the read must succeed, and size is then the number of bytes it must
    // deliver. A refused read must deliver none.
    const struct { const char* name; std::function<juce::File()> make; const char* refusal; juce::int64 size; } cases[] = {
        { "plain file",           [&] { return at (file.replaceWithText ("<a/>")); },                                 "", 4 },
        { "empty file",           [&] { return at (file.create().wasOk()); },                                         "", 0 },
        { "exactly the bound",    [&] { return at (makeOutsideFile (file, OutsideFileKind::oversizeSparse, testBound)); }, "", testBound },
        { "link to a plain file", [&] { const auto real = temp.folder.getChildFile ("real");
                                        return at (real.replaceWithText ("abc") && real.createSymbolicLink (file, true)); }, "", 3 },
        { "one byte over",        [&] { return at (makeOutsideFile (file, OutsideFileKind::oversizeSparse, testBound + 1)); }, "larger than 1 MB", 0 },
        { "link to /dev/zero",    [&] { return at (makeOutsideFile (file, OutsideFileKind::linkToZero)); },           "not a regular file", 0 },
        { "link to /dev/urandom", [&] { return at (makeOutsideFile (file, OutsideFileKind::linkToRandom)); },         "not a regular file", 0 },
        { "FIFO",                 [&] { return at (makeOutsideFile (file, OutsideFileKind::fifo)); },                 "not a regular file", 0 },
        { "folder",               [&] { return at (makeOutsideFile (file, OutsideFileKind::folder)); },               "not a regular file", 0 },
        { "missing",              [&] { return file; },                                                               "No such file or directory", 0 },
        { "dangling link",        [&] { return at (juce::File ("/nonexistent/x").createSymbolicLink (file, true)); }, "No such file or directory", 0 },
        { "below a plain file",   [&] { return at (file.replaceWithText ("x")).getChildFile ("inside"); },            "Not a directory", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The previous case may have left a link, a FIFO or a folder at this path, and the next
        // fixture needs it free.
        file.deleteRecursively();
        const auto target = c.make();
        // An empty path means the fixture could not be made. Stopping here keeps a refusal from
        // passing for the wrong reason.
        ASSERT_NE (target, juce::File());

        // Starts with nine bytes in the block, so a refused read or an empty file passes only if
        // the old content is removed.
        juce::MemoryBlock bytes ("left over", 9);
        juce::Result read = juce::Result::ok(), checked = juce::Result::ok();
        ASSERT_TRUE (vantor::test::returnsWithin ([&] {
            read = vantor::readFileFromOutside (target, testBound, bytes);
            checked = vantor::checkFileFromOutside (target, testBound);
        }, file));

        EXPECT_EQ (read.getErrorMessage(), juce::String (c.refusal));
        EXPECT_EQ (checked.getErrorMessage(), juce::String (c.refusal));
        EXPECT_EQ ((juce::int64) bytes.getSize(), c.size);
    }

    // The table compares sizes only; this reads a file once more to check the bytes themselves.
    ASSERT_TRUE (file.replaceWithText ("<a/>"));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (vantor::readFileFromOutside (file, testBound, bytes).wasOk());
    EXPECT_EQ (bytes.toString(), "<a/>");
}

} // namespace

namespace
{
// A document from outside is read only through the guard: a file that is no plain file or is
// over the document bound gives nothing and says why, whatever text it holds.
TEST (FileGuard, DocumentsFromOutsideAreReadThroughTheGuardWithAReason)
{
    const vantor::test::OutsideFileFolder temp;
    const auto file = temp.folder.getChildFile ("preset.vantor");
    const auto overBound = [&]
    {
        // Well-formed text just over the bound: only the size refuses it.
        juce::FileOutputStream out (file);
        out.writeText ("<VANTOR a=\"", false, false, nullptr);
        const std::string block (64 * 1024, 'x');
        // The loop goes on while written still equals the bound, so it always ends past it. 8 MB
        // is 128 blocks of 64 KB, and 129 are written.
        for (juce::int64 written = 0; written <= vantor::maxDocumentFileBytes; written += (juce::int64) block.size())
            out.write (block.data(), block.size());
        out.writeText ("\"/>", false, false, nullptr);
        // The stream is closed as the lambda returns, so the file is complete before it is parsed.
        return out.getStatus().wasOk();
    };

    // The two byte cases pass a length of 8 because a C string would end at the zero byte. The
    // byte 0xff does not occur in valid UTF-8.
    const struct { const char* name; std::function<bool()> make; const char* refusal; } cases[] = {
        { "document",          [&] { return file.replaceWithText ("<VANTOR a=\"1\"/>"); },                "" },
        { "over the bound",    overBound,                                                               "larger than 8 MB" },
        { "link to /dev/zero", [&] { return makeOutsideFile (file, OutsideFileKind::linkToZero); },     "not a regular file" },
        { "FIFO",              [&] { return makeOutsideFile (file, OutsideFileKind::fifo); },            "not a regular file" },
        { "empty",             [&] { return file.create().wasOk(); },                                   "empty" },
        { "zero byte",         [&] { return file.replaceWithData ("<a>\0</a>", 8); },                   "not text" },
        { "broken UTF-8",      [&] { return file.replaceWithData ("<a>\xff</a>", 8); },                 "not text" },
        { "not a document",    [&] { return file.replaceWithText ("<a"); },                              "not a readable document" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        file.deleteRecursively();
        ASSERT_TRUE (c.make());

        juce::String refusal;
        std::unique_ptr<juce::XmlElement> document;
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { document = vantor::parseXmlFileFromOutside (file, &refusal); }, file));
        // A document and a reason exclude each other: a caller gets one or the other.
        EXPECT_EQ (document != nullptr, juce::String (c.refusal).isEmpty());
        EXPECT_EQ (refusal, juce::String (c.refusal));
        // The tree form reads the same file again and must accept exactly what the parser
        // accepted.
        EXPECT_EQ (vantor::treeFromOutsideFile (file).isValid(), document != nullptr);
    }
}
} // namespace

// Work that has not returned within its limit must not run on after the test has returned and
// its objects are gone: the helper ends the process, saying so, instead of leaving it running.
TEST (ReturnsWithin, WorkThatNeverEndsStopsTheProcessInsteadOfOutlivingTheTest)
{
    // The helper works with threads, and forking a process that has threads is unreliable. This
    // style starts the test program afresh for the child instead.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // Passes only if the child process dies and its error output holds this text. The work sleeps
    // in its loop, so it never ends yet uses hardly any processor time.
    EXPECT_DEATH (vantor::test::returnsWithin ([] { for (;;) std::this_thread::sleep_for (std::chrono::milliseconds (100)); }, {},
                                               std::chrono::seconds (1)),
                  "still runs on the test's objects");
    // The counterpart: work that ends in time gives true and the process lives on.
    EXPECT_TRUE (vantor::test::returnsWithin ([] {}, {}, std::chrono::seconds (1)));
}

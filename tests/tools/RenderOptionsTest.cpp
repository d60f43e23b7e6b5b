/*
 * Checks how command-line arguments become render options. The arguments start at the plug-in
 * path, without a program name. One test reads nearly every option at once and looks at the stored
 * values; the other feeds in command lines that must each raise UsageError.
 */
#include "tools/vantor-render/RenderOptions.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace vantor::render
{
namespace
{
// Takes the vector by value so that a test can pass a braced list directly.
RenderOptions parse (std::vector<std::string_view> args)
{
    return parseRenderOptions (args);
}
} // namespace

TEST (RenderHostOptions, ReadsAFullCommandLine)
{
    const auto o = parse ({ "plug.so", "--rate", "44100", "--block", "256", "--notes", "60@0:1:100",
                            "--tempo", "97.5", "--play", "--seconds", "2.5", "--out", "x.wav",
                            "--set", "3=0.25", "--set", "10=1", "--get", "3", "--state-in", "a.bin",
                            "--state-out", "b.bin", "--opcode", "52", "--index", "-1", "--value", "-7",
                            "--param-sweep", "64" });

    EXPECT_EQ (o.pluginPath, "plug.so");
    EXPECT_EQ (o.sampleRate, 44100);
    EXPECT_EQ (o.blockSize, 256);
    // One note in the text is already stored as two events, its note-on and note-off.
    EXPECT_EQ (o.notes.size(), 2u);
    EXPECT_DOUBLE_EQ (o.tempo, 97.5);
    EXPECT_TRUE (o.play);
    EXPECT_DOUBLE_EQ (o.seconds.value_or (0.0), 2.5);
    // A repeated --set adds to the list in the order given instead of replacing the earlier one.
    ASSERT_EQ (o.sets.size(), 2u);
    EXPECT_EQ (o.sets[1].first, 10);
    EXPECT_EQ (o.sets[1].second, 1.0f);
    EXPECT_EQ (o.gets, std::vector<int> { 3 });
    EXPECT_EQ (o.paramSweep, 64);
    // The fallback differs from the expected value, so an option that was not stored fails the
    // comparison.
    EXPECT_EQ (o.opcode.value_or (-1), 52);
    // Values that begin with a dash must be read as values, not as the next option.
    EXPECT_EQ (o.opcodeIndex, -1);
    EXPECT_EQ (o.opcodeValue, -7);
    EXPECT_TRUE (o.wantsRender());

    EXPECT_FALSE (parse ({ "plug.so", "--info" }).wantsRender());
    // Help is the one request here that needs no plug-in path.
    EXPECT_TRUE (parse ({ "--help" }).help);
}

TEST (RenderHostOptions, RefusesBadCommandLines)
{
    // Besides bad values, this covers options that clash or lack a partner: --midi with --notes,
    // --cycles with --out, --index without --opcode. The sweep counts 0 and x come with --seconds,
    // so that the count is the only fault.
    const std::vector<std::vector<std::string_view>> bad {
        {},
        { "--info" },
        { "a.so", "b.so" },
        { "a.so", "--bogus" },
        { "a.so", "--rate" },
        { "a.so", "--rate", "48k" },
        { "a.so", "--rate", "100" },
        { "a.so", "--block", "0" },
        { "a.so", "--tempo", "nan" },
        { "a.so", "--tempo", "0" },
        { "a.so", "--seconds", "-1" },
        { "a.so", "--seconds", "inf" },
        { "a.so", "--set", "3" },
        { "a.so", "--set", "3=1.5" },
        { "a.so", "--set", "-3=0.5" },
        { "a.so", "--set", "x=0.5" },
        { "a.so", "--get", "-1" },
        { "a.so", "--notes", "60" },
        { "a.so", "--out", "" },
        { "a.so", "--index", "2" },
        { "a.so", "--opcode", "1" },
        { "a.so", "--midi", "a.mid", "--notes", "60@0:1:100" },
        { "a.so", "--cycles", "0" },
        { "a.so", "--cycles", "5", "--out", "x.wav" },
        { "a.so", "--param-sweep", "0", "--seconds", "1" },
        { "a.so", "--param-sweep", "x", "--seconds", "1" },
        { "a.so", "--param-sweep", "8" },                    // nothing rendered to sweep beside
    };

    for (const auto& args : bad)
    {
        // Rebuilds the command line for the failure message, since the cases have no names.
        std::string joined;
        for (auto a : args)
            joined += std::string (a) + " ";
        EXPECT_THROW (parse (args), UsageError) << joined;
    }
}
} // namespace vantor::render

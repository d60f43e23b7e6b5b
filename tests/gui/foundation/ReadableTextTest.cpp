// The contrast measure and the two colour movers, pinned to values worked out by hand from
// relative luminance (sRGB channels linearised, weighted 0.2126 / 0.7152 / 0.0722, ratio
// (L1 + 0.05) / (L2 + 0.05)): the other editor tests measure their colours with this function,
// so it must not be its own reference.
#include "gui/foundation/ReadableText.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour white = juce::Colours::white, black = juce::Colours::black;

juce::Colour grey (int level) { return juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level); }

::testing::AssertionResult nearGrey (juce::Colour c, int level, int tolerance = 2)
{
    const bool isGrey = c.getRed() == c.getGreen() && c.getGreen() == c.getBlue();
    if (c.isOpaque() && isGrey && std::abs ((int) c.getRed() - level) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got #" << c.toDisplayString (true) << ", expected an opaque grey of about "
                                         << level << " (#" << grey (level).toDisplayString (false) << ")";
}
} // namespace

TEST (ReadableText, ContrastMatchesWorkedValues)
{
    const struct { juce::Colour a, b; double ratio, tolerance; const char* what; } cases[] = {
        { black, white, 21.0, 1.0e-9, "the whole scale" },
        { white, white, 1.0, 1.0e-12, "equal colours" },
        { grey (0x76), grey (0x76), 1.0, 1.0e-12, "equal greys" },
        { grey (0x76), white, 4.5423, 5.0e-4, "#767676 on white, the usual 4.5:1 grey" },
        { juce::Colour (0xffff0000), black, 5.252, 1.0e-3, "pure red: weight 0.2126" },
        { juce::Colour (0xff00ff00), black, 15.304, 1.0e-3, "pure green: weight 0.7152" },
        { juce::Colour (0xff0000ff), white, 8.5925, 1.0e-3, "pure blue: weight 0.0722" },
        { grey (5), black, 1.030354, 1.0e-5, "a dark channel on the linear part of the curve" },
        { grey (0xe0), white, 1.3201, 5.0e-4, "a light grey that does not read on white" },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (ReadableText::contrast (c.a, c.b), c.ratio, c.tolerance) << c.what;
        EXPECT_EQ (ReadableText::contrast (c.a, c.b), ReadableText::contrast (c.b, c.a)) << c.what << ": either order";
    }
    // The alpha plays no part in the measure itself (the movers apply it first).
    EXPECT_NEAR (ReadableText::contrast (black.withAlpha (0.1f), white), 21.0, 1.0e-9);
}

TEST (ReadableText, OnKeepsReadableTextAndMovesTheRestJustFarEnough)
{
    // Readable pairs come back exactly as given, alpha included.
    const struct { juce::Colour ground, text; double minimum; } kept[] = {
        { white, black, ReadableText::minContrast }, { black, white, ReadableText::minContrast },
        { white, grey (0x76), ReadableText::minContrast }, { white, grey (0x76), 4.5 },
        { white, black.withAlpha (0.5f), ReadableText::minContrast },   // drawn as a mid grey: 3.95:1
        { white.withAlpha (0.3f), black, ReadableText::minContrast },  // the ground's alpha is ignored
    };
    for (const auto& k : kept)
        EXPECT_EQ (ReadableText::on (k.ground, k.text, k.minimum), k.text)
            << "#" << k.text.toDisplayString (true) << " on #" << k.ground.toDisplayString (true);

    // The rest moves away from the ground in twentieths of the way to the end that reads
    // better, and stops at the first step that reads.
    const struct { juce::Colour ground, text; double minimum; int level; const char* what; } moved[] = {
        { white, grey (0xe0), ReadableText::minContrast, 134, "light grey on white: 8 steps to black, 3.64:1" },
        { black, grey (0x20), ReadableText::minContrast, 98, "dark grey on black: 6 steps to white, 3.44:1" },
        { white, grey (0x77), 4.6, 112, "#777777 wanting 4.6:1: one step to black, 4.95:1" },
        { grey (0x80), grey (0x80), 21.0, 0, "no step reads: the end that reads better (black, 5.3:1 against 3.9:1)" },
    };
    for (const auto& m : moved)
    {
        const auto c = ReadableText::on (m.ground, m.text, m.minimum);
        EXPECT_TRUE (nearGrey (c, m.level)) << m.what;
        if (m.level > 0)
        {
            EXPECT_GE (ReadableText::contrast (c, m.ground), m.minimum) << m.what;
        }
    }
}

TEST (ReadableText, OnBothReadsOnBothGroundsOrTakesTheBetterEnd)
{
    // Text over a bar: readable on the ground and on the bar laid over it, kept as given.
    const struct { juce::Colour ground, other, text; } kept[] = {
        { white, grey (0xe0), black },                   // 21:1 and 15.9:1
        { black, white, grey (0x80) },                   // 5.3:1 and 3.9:1
        { white, black.withAlpha (0.5f), black },        // the bar drawn half over white
    };
    for (const auto& k : kept)
        EXPECT_EQ (ReadableText::onBoth (k.ground, k.other, k.text), k.text) << "#" << k.text.toDisplayString (true);

    // Otherwise the first step, towards either end, that reads on both; none reading, the end
    // whose worse contrast is the better.
    const struct { juce::Colour ground, other, text; double minimum; int level; const char* what; } moved[] = {
        { black, white, grey (0x20), ReadableText::minContrast, 98, "dark grey: 6 steps to white" },
        { white, black, white, ReadableText::minContrast, 140, "white: 9 steps to black" },
        { white, grey (0x20), grey (0x80), 5.0, 0, "no grey reads 5:1 on both: black (1.29:1 against 1:1 for white)" },
    };
    for (const auto& m : moved)
    {
        const auto c = ReadableText::onBoth (m.ground, m.other, m.text, m.minimum);
        EXPECT_TRUE (nearGrey (c, m.level)) << m.what;
        if (m.level > 0)
        {
            EXPECT_GE (ReadableText::contrast (c, m.ground), m.minimum) << m.what;
            EXPECT_GE (ReadableText::contrast (c, m.ground.overlaidWith (m.other)), m.minimum) << m.what;
        }
    }
}

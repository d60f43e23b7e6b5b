/*
 * Checks how WidgetLookFrame turns a widget's stored properties into flags, factors, colours and
 * texts, and how it makes fonts and draws text. The reading test runs on a table: each row stores
 * one value, or none, on a fresh component, reads it back through the function for its kind and
 * compares the result with the expected one. The font and text tests take their typefaces from the
 * fixture's look and feed in unusable sizes as well as usable ones.
 */
#include "../GuiTestFixture.h"
#include "FiniteGeometryContext.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
enum class Kind { flag, real, realDouble, realDirect, colour, text };

struct ReadCase
{
    const char* what;
    juce::var stored;   // a void var: the property was never set
    Kind kind;
    juce::var defaultValue;
    juce::var expected;
};

const juce::Identifier key ("opt");

// Picks the reader by kind and wraps the result in a var, so one loop can handle every row. A
// colour goes through int64 because an opaque ARGB value does not fit a signed 32-bit int:
// 0xff202020 is 4280295456.
juce::var read (const juce::Component& c, const ReadCase& r)
{
    switch (r.kind)
    {
        case Kind::flag:       return WidgetLookFrame::readInt (c, key, r.defaultValue);
        case Kind::real:       return WidgetLookFrame::readFloat (c, key, r.defaultValue);
        case Kind::realDouble: return WidgetLookFrame::readDouble (c, key, r.defaultValue);
        case Kind::realDirect: return WidgetLookFrame::readFloatDirect (c, key, r.defaultValue);
        case Kind::colour:
            return (juce::int64) WidgetLookFrame::readColour (c, key, r.defaultValue.toString()).getARGB();
        case Kind::text:       return WidgetLookFrame::readText (c, key, r.defaultValue.toString());
    }
    return {};
}

juce::var argb (juce::uint32 v) { return (juce::int64) v; }

const std::vector<ReadCase>& readCases()
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    // In the rows with a stored value the default differs from the expected result, so a reader
    // that wrongly falls back to the default fails. A stored value that is no usable number gives
    // zero, not the default: "on" with default 5 reads as 0, and "big" with default 0.6 as 0.0.
    // "1e60" is above the largest float, about 3.4e38, and also ends as 0. Colour texts keep only
    // their last eight hex digits, so "123456789" becomes 0x23456789.
    static const std::vector<ReadCase> cases {
        // Colours: the panels' unprefixed text and the looks' "0x" defaults are the same ARGB.
        { "colour as toString() writes it", juce::Colour (0xff202020).toString(), Kind::colour, "0xff000000", argb (0xff202020) },
        { "colour with 0x prefix", "0x80a0b0c0", Kind::colour, "0xff000000", argb (0x80a0b0c0) },
        { "colour with other non-hex characters", "#80-a0:b0 c0", Kind::colour, "0xff000000", argb (0x80a0b0c0) },
        { "colour: only the last eight digits count", "123456789", Kind::colour, "0xff000000", argb (0x23456789) },
        { "colour text whose only hex digit is e", "none?", Kind::colour, "0xff000000", argb (0x0000000e) },
        { "colour text without any hex digit", "zzz", Kind::colour, "0xff000000", argb (0) },
        { "colour as empty text", "", Kind::colour, "0xff000000", argb (0) },
        { "colour missing", {}, Kind::colour, "0xff202020", argb (0xff202020) },
        // Flags: whatever type the panel stored.
        { "flag stored as int", 1, Kind::flag, 0, 1 },
        { "flag stored as double", 1.0, Kind::flag, 0, 1 },
        { "flag stored as bool", true, Kind::flag, 0, 1 },
        { "flag stored as text", "1", Kind::flag, 0, 1 },
        { "flag stored as false", false, Kind::flag, 1, 0 },
        { "flag with a fraction", 2.7, Kind::flag, 0, 2 },
        { "flag that is no number", "on", Kind::flag, 5, 0 },
        { "flag missing", {}, Kind::flag, 3, 3 },
        // Factors.
        { "factor stored as double", 0.8, Kind::real, 0.6, 0.8 },
        { "factor stored as text", "0.8", Kind::real, 0.6, 0.8 },
        { "factor stored as int", 2, Kind::real, 0.6, 2.0 },
        { "factor that is no number", "big", Kind::real, 0.6, 0.0 },
        { "factor NaN", nan, Kind::real, 0.6, 0.0 },
        { "factor infinite", inf, Kind::real, 0.6, 0.0 },
        { "factor text too large for a float", "1e60", Kind::real, 0.6, 0.0 },
        { "factor missing", {}, Kind::real, 0.6, 0.6 },
        { "double factor as text", "0.125", Kind::realDouble, 1.0, 0.125 },
        { "double factor NaN", nan, Kind::realDouble, 1.0, 0.0 },
        { "double factor missing", {}, Kind::realDouble, 1.0, 1.0 },
        { "direct factor as double", 0.8, Kind::realDirect, 0.65, 0.8 },
        { "direct factor as text", "0.8", Kind::realDirect, 0.65, 0.8 },
        { "direct factor as bool", true, Kind::realDirect, 0.65, 1.0 },
        { "direct factor NaN", nan, Kind::realDirect, 0.65, 0.0 },
        { "direct factor missing", {}, Kind::realDirect, 0.65, 0.65 },
        // Texts.
        { "text as stored", "SemiBold", Kind::text, "Medium", "SemiBold" },
        { "text from a number", 12, Kind::text, "Medium", "12" },
        { "text missing", {}, Kind::text, "Medium", "Medium" },
    };
    return cases;
}
} // namespace

TEST (WidgetLookFrame, ReadsEveryStoredFormAsTheLooksExpect)
{
    for (const auto& r : readCases())
    {
        juce::Component widget;

        // Setting a void value would still create the property, and the rows for a missing one
        // would then test something else.
        if (! r.stored.isVoid())
            widget.getProperties().set (key, r.stored);

        const auto got = read (widget, r);

        // Texts and colours must match exactly. Numbers get a small tolerance because a float
        // holds 0.8 as about 0.80000001, which differs from the double in the table.
        if (r.kind == Kind::text)
            EXPECT_EQ (got.toString(), r.expected.toString()) << r.what;
        else if (r.kind == Kind::colour)
            EXPECT_EQ ((juce::int64) got, (juce::int64) r.expected) << r.what << ": got "
                << juce::String::toHexString ((juce::int64) got);
        else
            EXPECT_NEAR ((double) got, (double) r.expected, 1.0e-6) << r.what;
    }
}

// The parent's colour differs from the default passed for the child, so a lookup that climbed to
// the parent would return 0xff112233 and fail.
TEST (WidgetLookFrame, ReadsOnlyTheWidgetsOwnProperties)
{
    juce::Component parent, child;
    parent.addAndMakeVisible (child);
    parent.getProperties().set ("bgcolor", "ff112233");

    EXPECT_EQ (WidgetLookFrame::readColour (child, "bgcolor", "0xff202020"), juce::Colour (0xff202020));
}

using WidgetLookFrameText = guitest::LookTest;

TEST_F (WidgetLookFrameText, FontsComeFromTheLooksMappingInBothHeightConventions)
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);   // the look's mapping must not need it

    const auto medium = WidgetLookFrame::font (*base, "Medium", 20.0f);
    EXPECT_EQ (medium.getTypefacePtr()->getStyle(), "Medium");
    EXPECT_FLOAT_EQ (medium.getHeight(), 20.0f);

    // With a point height the typeface decides the full height, so the result is compared in
    // points, with a tolerance for the conversion.
    const auto byPoints = WidgetLookFrame::fontWithPointHeight (*base, "SemiBold", 20.0f);
    EXPECT_EQ (byPoints.getTypefacePtr()->getStyle(), "SemiBold");
    EXPECT_NEAR (byPoints.getHeightInPoints(), 20.0f, 0.01f);
    EXPECT_GT (byPoints.getHeight(), 20.0f) << "a point height gives a taller font";

    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // NaN compares false with every number and infinity passes a lower limit, so a plain minimum
    // check would miss both; all four heights must end at the smallest font height.
    for (const auto bad : { 0.0f, -3.0f, nan, std::numeric_limits<float>::infinity() })
    {
        EXPECT_FLOAT_EQ (WidgetLookFrame::font (*base, "Medium", bad).getHeight(),
                         WidgetLookFrame::smallestFontHeight) << bad;
        EXPECT_FLOAT_EQ (WidgetLookFrame::fontWithPointHeight (*base, "Medium", bad).getHeight(),
                         WidgetLookFrame::smallestFontHeight) << bad;
    }
}

TEST_F (WidgetLookFrameText, TextHelpersDrawNothingForUnusableFontsOrAreas)
{
    const auto background = juce::Colours::black;
    const auto ink = juce::Colours::white;
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct TextCase
    {
        const char* what;
        juce::String text;
        juce::Rectangle<float> area;
        float height;
        bool drawsInk;
    };

    const TextCase cases[] = {
        { "usable text", "Cutoff", { 0, 0, 80, 20 }, 14.0f, true },
        { "empty text", "", { 0, 0, 80, 20 }, 14.0f, false },
        { "zero height font", "Cutoff", { 0, 0, 80, 20 }, 0.0f, false },
        { "NaN height font", "Cutoff", { 0, 0, 80, 20 }, nan, false },
        { "zero-sized area", "Cutoff", { 10, 10, 0, 0 }, 14.0f, false },
        { "NaN area", "Cutoff", { nan, 0, 80, 20 }, 14.0f, false },
    };

    for (const auto& c : cases)
    {
        for (const auto asPath : { false, true })
        {
            juce::Image image (juce::Image::ARGB, 80, 20, true);
            guitest::FiniteGeometryContext context (image);
            juce::Graphics g (context);
            g.fillAll (background);

            // A height of zero or NaN comes back from here as the smallest font height, a valid
            // number, and the two helpers still have to draw nothing with it.
            const auto font = WidgetLookFrame::font (*base, "Medium", c.height);

            // Only the path helper takes a float area. drawFittedText takes whole pixels, and NaN
            // has no integer value, so that combination is skipped and the image has to stay plain
            // background.
            if (asPath)
                WidgetLookFrame::fillTextPath (g, c.text, c.area, font, ink,
                                               juce::Justification::centred, 0.5f);
            else if (c.area.isFinite())
                WidgetLookFrame::drawFittedText (g, c.text, c.area.toNearestInt(), font, ink,
                                                 juce::Justification::centred, 0.5f);

            const auto what = juce::String (c.what) + (asPath ? " as path" : " fitted");
            // A blank image alone would not prove that no NaN or infinity was passed on for
            // drawing, so the context's count has to stay at zero too.
            EXPECT_EQ (context.nonFinite, 0) << what;
            EXPECT_EQ (guitest::inkCount (image, image.getBounds(), background) > 0,
                       c.drawsInk && (asPath || c.area.isFinite())) << what;
        }
    }
}

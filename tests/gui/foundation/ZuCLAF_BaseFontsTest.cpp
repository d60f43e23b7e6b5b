/*
 * Checks how font names resolve to the embedded typefaces and how text drawn with them behaves. A
 * table of names and expected faces drives the lookup test, which asks the look directly and then
 * goes through the framework's default look. A shorter list of names drives the sharing, threading
 * and glyph tests, where faces are compared by address or by the pixels they leave. The drawing
 * tests render into small in-memory images and compare pixels with the background or with each
 * other, so they need no stored reference pictures.
 */
#include "gui/GuiTestFixture.h"

#include <latch>
#include <map>
#include <thread>
#include <vector>

namespace
{
// fontName is a juce::String because two rows take their name from the framework at run time. The
// other two fields are joined as "family / style" to match what describe() returns.
struct FaceCase
{
    juce::String fontName;
    const char* family;
    const char* style;
};

// A null face becomes the text "null", so a failed lookup shows up as a readable mismatch instead
// of a crash inside the test.
juce::String describe (const juce::Typeface::Ptr& face)
{
    return face == nullptr ? juce::String ("null") : face->getName() + " / " + face->getStyle();
}

// Every name the looks use, and the names that must fall back to Asap Regular.
const std::vector<FaceCase>& faceCases()
{
    // Built on the first call, so the framework is asked for its default font names while a test
    // runs, not during static initialisation.
    static const std::vector<FaceCase> cases {
        { "Thin", "Asap", "Regular" },
        { "Light", "Asap", "Regular" },
        { "Regular", "Asap", "Regular" },
        { "Medium", "Asap", "Medium" },
        { "SemiBold", "Asap", "SemiBold" },
        { "Bold", "Asap", "Bold" },
        { "Black", "Asap", "Bold" },
        { "Logo", "Mogra", "Regular" },
        { "Numb", "Chelsea Market", "Regular" },
        { "medium", "Asap", "Regular" },   // names are compared exactly
        { "", "Asap", "Regular" },
        { juce::Font::getDefaultSansSerifFontName(), "Asap", "Regular" },
        { juce::Font::getDefaultSerifFontName(), "Asap", "Regular" },
        { "DejaVu Sans", "Asap", "Regular" },
    };
    return cases;
}

// One name for each distinct face. Names that share a face are left out, such as "Black" with
// "Bold" or "Thin" with "Regular".
const char* const mappedNames[] = { "Regular", "Medium", "SemiBold", "Bold", "Logo", "Numb" };

using TypefaceMapping = guitest::LookTest;
} // namespace

TEST_F (TypefaceMapping, EveryNameGivesItsEmbeddedFaceWhateverStyleAndHeight)
{
    for (const auto& c : faceCases())
    {
        const juce::String expected = juce::String (c.family) + " / " + c.style;

        // The name alone decides: "Regular" with bold and italic set must still give "Asap /
        // Regular". The cast makes both list elements int, as a braced list of an enum and an int
        // would not deduce.
        for (const int flags : { (int) juce::Font::plain, juce::Font::bold | juce::Font::italic })
            for (const auto height : { 7.0f, 40.0f })
                EXPECT_EQ (describe (base->getTypefaceForFont (juce::Font (c.fontName, height, flags))),
                           expected)
                    << "font name \"" << c.fontName << "\", flags " << flags << ", height " << height;

        // Installed as the default, the base resolves fonts the framework builds on its own.
        if (c.fontName.isNotEmpty())
        {
            EXPECT_EQ (describe (juce::Font (c.fontName, 12.0f, juce::Font::bold).getTypefacePtr()),
                       expected)
                << "font name \"" << c.fontName << "\" through the framework";
        }
    }

    EXPECT_EQ (describe (juce::Font (15.0f).getTypefacePtr()), "Asap / Regular")
        << "a font made without a name";
}

TEST_F (TypefaceMapping, FacesAreSharedAcrossLooksAndCalls)
{
    // A second look of the same class. Equal addresses show that the faces belong to no single
    // instance.
    ZuCLAF_Base otherLook;

    for (const auto* name : mappedNames)
    {
        const juce::Font font (name, 12.0f, juce::Font::plain);
        // Both returned pointers stay alive until the comparison is done, so equal addresses
        // cannot come from one face being freed and another built in its place.
        EXPECT_EQ (base->getTypefaceForFont (font).get(), otherLook.getTypefaceForFont (font).get())
            << name;
    }
}

// Runs first and alone in its own process (ctest "gui.typefaces_first_use_from_threads"), where
// every face is still unbuilt when the threads ask for it together.
TEST (EmbeddedTypefaces, FirstUseFromManyThreadsBuildsEachFaceOnce)
{
    constexpr int threadCount = 8;
    ZuCLAF_Base look;
    // Holds the threads back until all eight have started. Without it the first could finish its
    // lookups before the last exists, and the requests would not overlap.
    std::latch start (threadCount);
    // Sized before any thread starts, and each thread writes only to its own map, so no lock is
    // needed.
    std::vector<std::map<juce::String, juce::Typeface*>> seen (threadCount);
    std::vector<std::thread> threads;

    // t is captured by value because the loop changes it while threads are starting. The rest is
    // captured by reference, which holds because the threads are joined before the test ends.
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&, t]
        {
            start.arrive_and_wait();

            for (const auto* name : mappedNames)
                seen[(size_t) t][name] = look.getTypefaceForFont (juce::Font (name, 12.0f, 0)).get();
        });

    // Joining comes before any read of seen: it makes the threads' writes visible here.
    for (auto& thread : threads)
        thread.join();

    for (const auto* name : mappedNames)
    {
        // Thread 0 is the reference for the others. The null check comes first, since eight null
        // results would otherwise count as equal.
        const auto* first = seen[0][name];
        ASSERT_NE (first, nullptr) << name;

        for (int t = 1; t < threadCount; ++t)
            EXPECT_EQ (seen[(size_t) t][name], first) << name << " on thread " << t;
    }
}

//==============================================================================
// Runs a second time as ctest "gui.text_without_system_fonts" with JUCE_FONT_PATH pointing to an
// empty folder, where the framework finds no font of the machine at all.
class EmbeddedText : public guitest::LookTest
{
protected:
    static constexpr int width = 240, height = 48;
    const juce::Colour background { juce::Colours::black };
    const juce::Rectangle<int> textBox { 10, 4, 220, 40 };

    juce::Image drawnByBase (const juce::String& fontName)
    {
        return guitest::render (width, height, background, [&] (juce::Graphics& g)
        {
            // 0.7 times the box height of 40 is 28, the font height that drawnByFramework asks
            // for.
            base->drawText (g, "Vantor 123", fontName, textBox.toFloat(), 0.7f, juce::Colours::white,
                            juce::Justification::centredLeft);
        });
    }

    // Text drawn by the framework alone, with the font named: the way widgets draw.
    juce::Image drawnByFramework (const juce::String& fontName)
    {
        return guitest::render (width, height, background, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (fontName, 28.0f, juce::Font::bold));
            g.drawText ("Vantor 123", textBox, juce::Justification::centredLeft, false);
        });
    }
};

TEST_F (EmbeddedText, MachineOffersNoFontsWhenAskedTo)
{
    // Only the presence of the variable counts, not its value. In an ordinary run the machine's
    // own fonts would be listed and the check below would fail.
    if (std::getenv ("VANTOR_EXPECT_NO_SYSTEM_FONTS") == nullptr)
        GTEST_SKIP() << "only meaningful in the run without system fonts";

    EXPECT_TRUE (juce::Font::findAllTypefaceNames().isEmpty())
        << "found " << juce::Font::findAllTypefaceNames().joinIntoString (", ");
}

TEST_F (EmbeddedText, EveryMappedFaceDrawsGlyphsInsideTheTextBox)
{
    for (const auto* name : mappedNames)
    {
        for (const auto& image : { drawnByBase (name), drawnByFramework (name) })
        {
            EXPECT_TRUE (guitest::hasInk (image, textBox, background, 100)) << name;
            // Display faces may overhang their box by a pixel or two, never by more.
            const auto nearBox = textBox.expanded (3);
            // Ink in the whole image minus ink in the widened box is the ink outside it. The
            // widened box covers columns 7 to 232 and rows 1 to 46 of a 240 x 48 image, so a
            // border remains on each side where overflow can show.
            EXPECT_EQ (guitest::inkCount (image, image.getBounds(), background)
                           - guitest::inkCount (image, nearBox, background),
                       0)
                << name << ": ink far outside the text box";
        }
    }
}

TEST_F (EmbeddedText, FacesLookDifferent)
{
    // Guards against every name silently landing on the same face.
    const auto regular = drawnByBase ("Regular");

    // Covers Asap's Bold and the two other families. Medium and SemiBold are told apart by style
    // name in the mapping test.
    for (const auto* name : { "Bold", "Logo", "Numb" })
    {
        const auto other = drawnByBase (name);
        auto differing = 0;

        for (auto y = 0; y < height; ++y)
            for (auto x = 0; x < width; ++x)
                if (! guitest::sameColour (regular.getPixelAt (x, y), other.getPixelAt (x, y), 30))
                    ++differing;

        // The image has 240 x 48 = 11520 pixels, so more than 200 is a little under two per cent
        // of them.
        EXPECT_GT (differing, 200) << name;
    }
}

TEST_F (EmbeddedText, TextHelpersDrawNothingForEmptyOrDegenerateInput)
{
    struct Case
    {
        const char* what;
        juce::String text;
        juce::Rectangle<float> area;
        float heightFactor;
    };

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Each row spoils one input and keeps the others valid, so a failure points to a single guard.
    // NaN has rows of its own because every ordered comparison with it is false: a test such as
    // "factor <= 0" lets it through.
    const Case cases[] = {
        { "empty text", "", { 10, 4, 220, 40 }, 0.7f },
        { "zero-height area", "Vantor", { 10, 4, 220, 0 }, 0.7f },
        { "zero-width area", "Vantor", { 10, 4, 0, 40 }, 0.7f },
        { "zero height factor", "Vantor", { 10, 4, 220, 40 }, 0.0f },
        { "negative height factor", "Vantor", { 10, 4, 220, 40 }, -1.0f },
        { "NaN height factor", "Vantor", { 10, 4, 220, 40 }, nan },
        { "NaN area", "Vantor", { nan, 4, 220, 40 }, 0.7f },
    };

    for (const auto& c : cases)
    {
        const auto image = guitest::render (width, height, background, [&] (juce::Graphics& g)
        {
            base->drawText (g, c.text, "Medium", c.area, c.heightFactor, juce::Colours::white,
                            juce::Justification::centred);
        });
        EXPECT_EQ (guitest::inkCount (image, image.getBounds(), background), 0) << c.what;

        juce::Path path;
        // The path starts with a known shape. Clearing it would empty the bounds, and glyphs added
        // near the area would stretch them past 5, so unchanged bounds rule out both.
        path.addRectangle (0, 0, 5, 5);
        base->createTextPath (path, c.text, "Medium", c.area, c.heightFactor,
                              juce::Justification::centred);
        EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (0, 0, 5, 5)) << c.what;
    }
}

TEST_F (EmbeddedText, TextPathAppendsFittedGlyphs)
{
    juce::Path path;
    // Lies at the origin, away from the text area, so the top left of the bounds stays at (0, 0)
    // only if this rectangle survives.
    path.addRectangle (0, 0, 2, 2);

    const juce::Rectangle<float> area (20, 10, 60, 30);
    // Nineteen characters share a width of 60, about 3 pixels each, far too little for text sized
    // at 0.8 of a height of 30. This forces the fitting to act.
    base->createTextPath (path, "OSC1 OSC1 OSC1 OSC1", "SemiBold", area, 0.8f,
                          juce::Justification::centred);

    const auto bounds = path.getBounds();
    EXPECT_EQ (bounds.getTopLeft(), juce::Point<float> (0, 0)) << "the path was cleared";
    EXPECT_LE (bounds.getRight(), area.getRight() + 0.5f) << "text too wide is squeezed or cut";
    EXPECT_LE (bounds.getBottom(), area.getBottom() + 0.5f);
    // The right edge must pass 20 + 0.5 * 60 = 50. The starting rectangle ends at 2, so this fails
    // if no glyphs were added or if they were squeezed to almost nothing.
    EXPECT_GT (bounds.getRight(), area.getX() + 0.5f * area.getWidth());
}

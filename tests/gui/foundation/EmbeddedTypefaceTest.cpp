/*
 * Compares the typefaces EmbeddedTypeface builds from raw font bytes with those the framework
 * builds from the same bytes. For each font file it goes from names and metrics to the layout of
 * one sample string, then to the outlines of the glyphs that layout produced, so each stage relies
 * on the one before. A second test feeds in bytes that cannot make a font and expects a null
 * result.
 */
#include "gui/foundation/EmbeddedTypeface.h"

#include <gtest/gtest.h>

namespace
{
juce::Array<juce::File> fontFiles()
{
    // Looks in this folder only, not in folders below it. No order is asked for, so callers must
    // not rely on which font comes first.
    return juce::File (VANTOR_FONTS_DIR).findChildFiles (juce::File::findFiles, false, "*.ttf");
}

// Pairs the fonts kern, letters with round and straight sides, figures and punctuation.
const juce::String sample = juce::CharPointer_UTF8 ("AV To Wa Ty fi 0123456789 .,:;!? \xc3\xa9\xc3\xbc %&/()");
} // namespace

// The reader the editor uses instead of the framework's must give text the same size and shape.
TEST (EmbeddedTypefaceReader, MeasuresAndOutlinesEveryEmbeddedFontAsTheFrameworksReader)
{
    const auto files = fontFiles();
    // A wrong or empty folder would give no files and let the loop below pass without comparing
    // anything. The count must change when a font is added or removed.
    ASSERT_EQ (files.size(), 6);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock data;
        // A failed ASSERT leaves the whole test, so later fonts go unchecked, while a failed
        // EXPECT goes on to the next comparison.
        ASSERT_TRUE (file.loadFileAsData (data));

        const auto ours = EmbeddedTypeface::create (data.getData(), data.getSize());
        const auto framework = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        ASSERT_NE (ours, nullptr);
        ASSERT_NE (framework, nullptr);

        EXPECT_EQ (ours->getName(), framework->getName());
        EXPECT_EQ (ours->getStyle(), framework->getStyle());
        EXPECT_FLOAT_EQ (ours->getAscent(), framework->getAscent());
        EXPECT_FLOAT_EQ (ours->getDescent(), framework->getDescent());
        // JUCE typefaces measure at a font height of 1, so the tolerance is a fraction of the
        // height: about 0.01 pixels at 100 pixels.
        EXPECT_NEAR (ours->getStringWidth (sample), framework->getStringWidth (sample), 1.0e-4f);

        juce::Array<int> ourGlyphs, frameworkGlyphs;
        juce::Array<float> ourOffsets, frameworkOffsets;
        ours->getGlyphPositions (sample, ourGlyphs, ourOffsets);
        framework->getGlyphPositions (sample, frameworkGlyphs, frameworkOffsets);
        // Must hold before going on, because the loop below asks both typefaces for outlines by
        // our glyph numbers.
        ASSERT_EQ (ourGlyphs, frameworkGlyphs);
        for (int i = 0; i < ourOffsets.size(); ++i)
            EXPECT_NEAR (ourOffsets[i], frameworkOffsets[i], 1.0e-4f) << "offset " << i;

        for (const auto glyph : ourGlyphs)
        {
            juce::Path ourShape, frameworkShape;
            ours->getOutlineForGlyph (glyph, ourShape);
            framework->getOutlineForGlyph (glyph, frameworkShape);
            const auto a = ourShape.getBounds(), b = frameworkShape.getBounds();
            EXPECT_TRUE (a.getTopLeft().getDistanceFrom (b.getTopLeft()) < 1.0e-4f
                         && a.getBottomRight().getDistanceFrom (b.getBottomRight()) < 1.0e-4f)
                << "glyph " << glyph << ": " << a.toString() << " against " << b.toString();
            // The same area, filled the same way: the outline is drawn, not only its box.
            for (int row = 0; row < 23; ++row)
            {
                for (int column = 0; column < 17; ++column)
                {
                    // Samples sit at cell centres, from 0.5/17 to 16.5/17 of the width, which
                    // keeps them off the box's edges. A glyph without an outline has an empty box,
                    // and both paths then answer false.
                    const auto x = b.getX() + b.getWidth() * ((float) column + 0.5f) / 17.0f;
                    const auto y = b.getY() + b.getHeight() * ((float) row + 0.5f) / 23.0f;
                    EXPECT_EQ (ourShape.contains (x, y), frameworkShape.contains (x, y))
                        << "glyph " << glyph << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST (EmbeddedTypefaceReader, DataThatHoldsNoFontGivesNoTypeface)
{
    const char notAFont[] = "this is not a font, though it is long enough to be read as one";

    EXPECT_EQ (EmbeddedTypeface::create (nullptr, 0), nullptr);
    EXPECT_EQ (EmbeddedTypeface::create (notAFont, 0), nullptr);
    // The size counts the terminating zero, so 63 bytes are offered.
    EXPECT_EQ (EmbeddedTypeface::create (notAFont, sizeof (notAFont)), nullptr);

    // The first bytes of a real font only: its tables point past the end.
    juce::MemoryBlock data;
    ASSERT_TRUE (fontFiles()[0].loadFileAsData (data));
    // 64 bytes hold the 12-byte header and three whole 16-byte table records, but none of the
    // tables' contents.
    EXPECT_EQ (EmbeddedTypeface::create (data.getData(), 64), nullptr);
}

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

/** A typeface read from font data the plug-in carries, its glyphs loaded as they are first
    asked for.

    The framework's own reader (juce::Typeface::createSystemTypefaceFor) first builds its list
    of the machine's fonts, opening every font file in every font folder, before it reads the
    data it was given; in a plug-in that list is built again on each load, and a machine with
    thousands of fonts makes the first opening of the editor wait for it. This one reads only
    the data, with the same measures as the framework's reader: heights in units of ascent plus
    descent, unhinted outlines, advances and kerning as the font file gives them.

    Like every juce::CustomTypeface it is used from one thread at a time (the message thread). */
class EmbeddedTypeface final : public juce::CustomTypeface
{
public:
    /** Copies the data. Null when it holds no readable font. */
    static juce::Typeface::Ptr create (const void* fontData, size_t numBytes);

    ~EmbeddedTypeface() override;

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    struct Face;
    explicit EmbeddedTypeface (std::unique_ptr<Face>);

    void addKerningAfter (juce::juce_wchar character, unsigned int glyphIndex);

    std::unique_ptr<Face> face;

    JUCE_DECLARE_NON_COPYABLE (EmbeddedTypeface)
};

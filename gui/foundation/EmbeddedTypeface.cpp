/*
 * Turns font data in memory into glyph paths, advances and kerning through FreeType. create copies
 * the data, opens a face on it and rejects what it cannot scale; the constructor then sets names
 * and ascent. From there loadGlyphIfPossible works per character: it loads the unscaled outline,
 * has outlineOf convert it to a path, adds the glyph and then its kerning pairs. Every measure
 * passes through the same unitScale, so shapes, advances and kerning stay in proportion.
 */
#include "gui/foundation/EmbeddedTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

struct EmbeddedTypeface::Face
{
    // The face goes before its library, which would otherwise free it first. The data block is a
    // member, so it outlives both calls.
    ~Face()
    {
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    // Font units to the typeface's: ascent plus descent is 1.
    float unitScale() const noexcept { return 1.0f / (float) (face->ascender - face->descender); }

    FT_Library library = nullptr;   // one per face: FreeType's objects are not shared between threads
    FT_Face face = nullptr;
    juce::MemoryBlock data;         // the face reads from it for as long as it lives
};

namespace
{
// FreeType walks a glyph's contours and hands each segment over in font units, y upwards.
struct OutlineToPath
{
    juce::Path& path;
    float scale;

    juce::Point<float> point (const FT_Vector* v) const noexcept
    {
        // Font y grows upwards and path y downwards, hence the minus sign.
        return { scale * (float) v->x, -scale * (float) v->y };
    }

    static OutlineToPath& of (void* user) noexcept { return *static_cast<OutlineToPath*> (user); }

    static int moveTo (const FT_Vector* to, void* user)
    {
        auto& self = of (user);
        // FreeType reports no end of contour, so the next move closes the previous one; outlineOf
        // closes the last. Returning 0 lets the walk go on.
        if (! self.path.isEmpty())
            self.path.closeSubPath();
        self.path.startNewSubPath (self.point (to));
        return 0;
    }

    static int lineTo (const FT_Vector* to, void* user)
    {
        auto& self = of (user);
        self.path.lineTo (self.point (to));
        return 0;
    }

    static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto& self = of (user);
        self.path.quadraticTo (self.point (control), self.point (to));
        return 0;
    }

    static int cubicTo (const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
    {
        auto& self = of (user);
        self.path.cubicTo (self.point (control1), self.point (control2), self.point (to));
        return 0;
    }
};

bool outlineOf (FT_Outline& outline, float scale, juce::Path& path)
{
    static const FT_Outline_Funcs funcs { OutlineToPath::moveTo, OutlineToPath::lineTo,
                                          OutlineToPath::conicTo, OutlineToPath::cubicTo, 0, 0 };
    // FreeType puts the on-curve point it implies between two control points at their integer
    // midpoint, rounded down; doubled first, every such midpoint is exact.
    FT_Matrix doubled { 2 * 0x10000, 0, 0, 2 * 0x10000 };
    // This changes the outline in the face's glyph slot itself, which the next FT_Load_Glyph fills
    // anew.
    FT_Outline_Transform (&outline, &doubled);
    // Half the scale undoes the doubling. Control points at x 3 and 4 would give a midpoint of 3;
    // doubled to 6 and 8 they give 7, which halves to the exact 3.5.
    OutlineToPath sink { path, scale * 0.5f };

    if (FT_Outline_Decompose (&outline, &funcs, &sink) != 0)
        return false;

    if (! path.isEmpty())
        path.closeSubPath();
    return true;
}
} // namespace

juce::Typeface::Ptr EmbeddedTypeface::create (const void* fontData, size_t numBytes)
{
    if (fontData == nullptr || numBytes == 0)
        return nullptr;

    auto face = std::make_unique<Face>();
    // FT_New_Memory_Face does not copy its input, so the face needs a block of its own that the
    // caller cannot free.
    face->data.replaceAll (fontData, numBytes);

    if (FT_Init_FreeType (&face->library) != 0)
    {
        // Nulled so that ~Face does not release a library that was never set up.
        face->library = nullptr;
        return nullptr;
    }

    if (FT_New_Memory_Face (face->library, static_cast<const FT_Byte*> (face->data.getData()),
                            (FT_Long) face->data.getSize(), 0, &face->face) != 0)
    {
        face->face = nullptr;
        return nullptr;
    }

    // Bitmap-only fonts have no outlines to load, and a height of zero or less would break the
    // division in unitScale.
    if ((face->face->face_flags & FT_FACE_FLAG_SCALABLE) == 0 || face->face->ascender - face->face->descender <= 0)
        return nullptr;

    // A font without a Unicode map, such as a symbol font, is read through its first character map
    // instead.
    if (FT_Select_Charmap (face->face, FT_ENCODING_UNICODE) != 0 && face->face->num_charmaps > 0)
        FT_Set_Charmap (face->face, face->face->charmaps[0]);

    return new EmbeddedTypeface (std::move (face));
}

EmbeddedTypeface::EmbeddedTypeface (std::unique_ptr<Face> f) : face (std::move (f))
{
    auto* ft = face->face;
    // With ascender 1600 and descender -400 the scale is 1/2000, so the ascent becomes 0.8.
    setCharacteristics (ft->family_name != nullptr ? ft->family_name : "",
                        ft->style_name != nullptr ? ft->style_name : "",
                        (float) ft->ascender * face->unitScale(), L' ');
}

EmbeddedTypeface::~EmbeddedTypeface() = default;

bool EmbeddedTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    auto* ft = face->face;
    // An unmapped character gets index 0, the font's missing-glyph shape, and is stored with that.
    const auto glyphIndex = FT_Get_Char_Index (ft, (FT_ULong) character);

    if (FT_Load_Glyph (ft, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
        || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    const auto scale = face->unitScale();
    juce::Path shape;

    if (! outlineOf (ft->glyph->outline, scale, shape))
        return false;

    // A blank glyph such as a space has an empty path but still needs its advance. The glyph comes
    // before the kerning, because addKerningPair looks up its left character in the typeface.
    addGlyph (character, shape, (float) ft->glyph->metrics.horiAdvance * scale);

    if ((ft->face_flags & FT_FACE_FLAG_KERNING) != 0)
        addKerningAfter (character, glyphIndex);

    return true;
}

// The pairs this character starts, with every character of the font that follows it.
void EmbeddedTypeface::addKerningAfter (juce::juce_wchar character, unsigned int glyphIndex)
{
    auto* ft = face->face;
    const auto scale = face->unitScale();
    FT_UInt rightIndex = 0;

    // FreeType sets the index to 0 after the last mapped character, which ends the loop.
    for (auto right = FT_Get_First_Char (ft, &rightIndex); rightIndex != 0; right = FT_Get_Next_Char (ft, right, &rightIndex))
    {
        FT_Vector kerning {};

        if (FT_Get_Kerning (ft, glyphIndex, rightIndex, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
            addKerningPair (character, (juce::juce_wchar) right, (float) kerning.x * scale);
    }
}

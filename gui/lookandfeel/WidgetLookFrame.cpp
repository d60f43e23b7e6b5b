/*
 * Turns values stored on a component into numbers, colours and text, builds fonts from face names,
 * and draws one-line captions. The readers share one property lookup, and the float and double
 * ones replace non-finite results with 0. The font builders clamp every height to a fixed range
 * whose floor doubles as a mark for unreadable text. The drawing helpers test for that mark, so a
 * bad height passes through the font code and ends as a caption that is left out.
 */
#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr float largestFontHeight = 10000.0f;   // the framework's own upper limit

juce::var lookUp (const juce::Component& c, const juce::Identifier& key, const juce::var& fallback)
{
    return c.getProperties().getWithDefault (key, fallback);
}

template <typename Number>
Number finiteOrZero (Number v)
{
    return std::isfinite (v) ? v : Number (0);
}

// Anything the framework would turn into a NaN glyph or a zero-height font stays at its floor.
float sanitisedHeight (float h)
{
    return std::isfinite (h) ? juce::jlimit (WidgetLookFrame::smallestFontHeight, largestFontHeight, h)
                             : WidgetLookFrame::smallestFontHeight;
}

// The comparison is strict because sanitisedHeight returns exactly the floor for a bad height.
bool isReadable (const juce::Font& f)
{
    return f.getHeight() > WidgetLookFrame::smallestFontHeight;
}

// The finite test is needed besides isEmpty, since a NaN width does not compare as zero or less.
bool isUsableArea (juce::Rectangle<float> area)
{
    return area.isFinite() && ! area.isEmpty();
}
} // namespace

int WidgetLookFrame::readInt (const juce::Component& c, const juce::Identifier& key, int defaultValue)
{
    return lookUp (c, key, defaultValue).toString().getIntValue();
}

float WidgetLookFrame::readFloat (const juce::Component& c, const juce::Identifier& key,
                                  float defaultValue)
{
    return finiteOrZero (lookUp (c, key, defaultValue).toString().getFloatValue());
}

double WidgetLookFrame::readDouble (const juce::Component& c, const juce::Identifier& key,
                                   double defaultValue)
{
    return finiteOrZero (lookUp (c, key, defaultValue).toString().getDoubleValue());
}

float WidgetLookFrame::readFloatDirect (const juce::Component& c, const juce::Identifier& key,
                                        float defaultValue)
{
    return finiteOrZero ((float) lookUp (c, key, defaultValue));
}

juce::Colour WidgetLookFrame::readColour (const juce::Component& c, const juce::Identifier& key,
                                          const juce::String& defaultText)
{
    // The cast keeps the bit pattern of the signed result. In "0xff202020" the x is skipped and
    // the leading 0 is shifted out by the eight digits after it.
    return juce::Colour ((juce::uint32) lookUp (c, key, defaultText).toString().getHexValue32());
}

juce::String WidgetLookFrame::readText (const juce::Component& c, const juce::Identifier& key,
                                        const juce::String& defaultValue)
{
    return lookUp (c, key, defaultValue).toString();
}

bool WidgetLookFrame::isHovered (const juce::Component& c)
{
    // Passing false means that the pointer over a child component does not count.
    return c.isMouseOverOrDragging (false);
}

//==============================================================================
juce::Font WidgetLookFrame::font (juce::LookAndFeel& look, const juce::String& faceName, float height)
{
    // Bound to the typeface itself: a font known only by name would be resolved by whatever look
    // is the process's default at paint time.
    const juce::Font named (faceName, sanitisedHeight (height), juce::Font::bold);
    // A font made from a typeface starts at a default height, so the wanted height has to be
    // applied a second time.
    return juce::Font (look.getTypefaceForFont (named)).withHeight (sanitisedHeight (height));
}

juce::Font WidgetLookFrame::fontWithPointHeight (juce::LookAndFeel& look, const juce::String& faceName,
                                                 float pointHeight)
{
    // The unit font only supplies the typeface; its height of 1 is replaced on both paths below.
    const auto unit = font (look, faceName, 1.0f);

    if (! std::isfinite (pointHeight) || pointHeight <= 0.0f)
        return unit.withHeight (smallestFontHeight);

    // The point height is converted to a normal font height first, so that the clamp works in the
    // same unit as in font().
    return unit.withHeight (sanitisedHeight (unit.withPointHeight (pointHeight).getHeight()));
}

juce::Font WidgetLookFrame::shrunkToFit (const juce::Font& f, const juce::StringArray& texts, float width,
                                         float minimumScale)
{
    auto widest = 0.0f;
    for (const auto& t : texts)
        widest = juce::jmax (widest, f.getStringWidthFloat (t.trim()));

    // This is the room the widest text takes at its tightest squeeze. Widest 200 at scale 0.5
    // needs 100; in a width of 80 a font of height 20 becomes 20 x 80 / 100 x 0.97 = 15.52.
    const auto needed = widest * juce::jlimit (0.1f, 1.0f, minimumScale);
    if (needed <= width || needed <= 0.0f || ! std::isfinite (needed))
        return f;

    // Widths follow the height in proportion; the margin covers rounding in the layout.
    constexpr float margin = 0.97f;
    return f.withHeight (sanitisedHeight (f.getHeight() * juce::jmax (0.0f, width) / needed * margin));
}

void WidgetLookFrame::drawFittedText (juce::Graphics& g, const juce::String& text,
                                      juce::Rectangle<int> area, const juce::Font& f,
                                      juce::Colour colour, juce::Justification justification,
                                      float minimumHorizontalScale)
{
    // Font and colour are set before the early return, so g is left in the same state whether or
    // not text is drawn.
    g.setFont (f);
    g.setColour (colour);

    if (text.isEmpty() || area.isEmpty() || ! isReadable (f))
        return;

    g.drawFittedText (text, area, justification, 1, minimumHorizontalScale);
}

void WidgetLookFrame::fillTextPath (juce::Graphics& g, const juce::String& text,
                                    juce::Rectangle<float> area, const juce::Font& f,
                                    juce::Colour colour, juce::Justification justification,
                                    float minimumHorizontalScale)
{
    g.setColour (colour);

    if (text.isEmpty() || ! isUsableArea (area) || ! isReadable (f))
        return;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (f, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          justification, 1, minimumHorizontalScale);

    juce::Path path;
    glyphs.createPath (path);
    g.fillPath (path);
}

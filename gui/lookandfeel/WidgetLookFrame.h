#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What every widget look shares: reading the drawing options a panel stored on a widget, the
    fonts a look builds from a face name, and the two ways a look draws its own fitted text.

    Properties are read afresh on every paint and converted through their text form, so the type a
    panel stored does not matter: a flag stored as 1, 1.0, true or "1" reads as 1, and a colour
    written by juce::Colour::toString() ("ff202020") reads as the same ARGB as a default spelt
    "0xff202020". A missing property gives the default; text that is no number reads as 0, and a
    colour text without a hexadecimal digit reads as transparent black, so that element is simply
    not seen. Nothing a panel stores can make a look divide by zero or hand a NaN to a path. */
class WidgetLookFrame
{
public:
    WidgetLookFrame() = delete;

    //==============================================================================
    /** An integer flag: the stored value's text parsed as an integer ("2.7" reads as 2). */
    static int readInt (const juce::Component&, const juce::Identifier& key, int defaultValue);

    /** A factor: the stored value's text parsed as a number; anything not finite reads as 0. */
    static float readFloat (const juce::Component&, const juce::Identifier& key, float defaultValue);
    static double readDouble (const juce::Component&, const juce::Identifier& key,
                              double defaultValue);

    /** A factor converted from the stored value itself rather than its text; same result for
        numbers and numeric texts, true reads as 1. Anything not finite reads as 0. */
    static float readFloatDirect (const juce::Component&, const juce::Identifier& key,
                                  float defaultValue);

    /** A colour stored as hexadecimal ARGB text: non-hex characters are skipped and only the last
        eight digits count. The default is given as text too ("0xff202020"). */
    static juce::Colour readColour (const juce::Component&, const juce::Identifier& key,
                                    const juce::String& defaultText);

    /** A face name, caption or icon name, as stored. */
    static juce::String readText (const juce::Component&, const juce::Identifier& key,
                                  const juce::String& defaultValue);

    /** Mouse over the widget, or a drag on it in progress. */
    static bool isHovered (const juce::Component&);

    //==============================================================================
    /** The bold font of the named face at the given height, its typeface resolved through the
        look's own mapping (so it holds whether or not the look is the process's default). A height
        that is not finite or not above zero gives the framework's smallest font, whose text the
        drawing helpers below leave out. */
    static juce::Font font (juce::LookAndFeel& look, const juce::String& faceName, float height);

    /** The same font sized by point height instead: taller than font() by the face's
        height-to-points factor. */
    static juce::Font fontWithPointHeight (juce::LookAndFeel& look, const juce::String& faceName,
                                           float pointHeight);

    /** Text laid out on one line in the area, squeezed down to minimumHorizontalScale of its width
        and then cut with an ellipsis, drawn with the font and colour (both stay set on g). */
    static void drawFittedText (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area,
                                const juce::Font&, juce::Colour, juce::Justification,
                                float minimumHorizontalScale);

    /** The same one-line layout over a float area, turned into a path and filled in the colour
        (which stays set on g). */
    static void fillTextPath (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area,
                              const juce::Font&, juce::Colour, juce::Justification,
                              float minimumHorizontalScale);

    /** The framework raises every smaller font height to this; no text is readable at it. */
    /** The font, made smaller where needed so that the widest of the texts fits a width when
        squeezed no further than minimumScale: the framework would cut it short otherwise. */
    static juce::Font shrunkToFit (const juce::Font&, const juce::StringArray& texts, float width,
                                   float minimumScale);

    static constexpr float smallestFontHeight = 0.1f;
};

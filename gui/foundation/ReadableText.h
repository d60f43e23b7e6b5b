#pragma once

#include <juce_graphics/juce_graphics.h>

/** Keeps text legible on what it is drawn on, whatever the colour scheme: colours chosen for a
    look are kept where they read and moved just far enough where they would not. */
namespace ReadableText
{
/** Contrast of two colours by relative luminance (1 to 21; text wants at least 3). */
double contrast (juce::Colour, juce::Colour) noexcept;

/** 3:1 and a margin for antialiased strokes, which read lighter than their colour. */
inline constexpr double minContrast = 3.2;

/** The text colour as drawn on the background (its alpha applied), moved towards white or
    black just far enough to read at minimum; a colour that already reads comes back unchanged. */
juce::Colour on (juce::Colour background, juce::Colour text, double minimum = minContrast) noexcept;

/** The same for text that lies partly on one ground and partly on another (a value over its
    bar): the nearest colour that reads on both, or the end of the scale that reads best. */
juce::Colour onBoth (juce::Colour ground, juce::Colour otherGround, juce::Colour text, double minimum = minContrast) noexcept;
} // namespace ReadableText

#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The scale-map text "SCALE:" followed by twelve integers: entry c is the note, in semitones
    above the root (0..12), that an incoming note c semitones above the root becomes, or -1 to
    drop it. */
class ScaleMapString
{
public:
    ScaleMapString() = delete;

    using Map = std::array<int, 12>;

    static Map identity();

    /** "SCALE:" and the entries joined by single spaces. */
    static juce::String format (const Map&);

    /** Reads a map as the scaler's engine reads it, so the grid shows the map that plays: the
        first six characters are dropped whatever they are, the rest splits at each space, tab
        or line end (two in a row give an empty token, a separator at the end none), and each
        token reads as an optional sign and leading decimal digits (no digits: 0). Above 12
        reads 12, below 0 reads -1. Tokens fill the entries in order, entries without a token
        hold the identity, and tokens past the twelfth are ignored. An empty text leaves `map`
        unchanged and returns false. */
    static bool parseInto (const juce::String& text, Map& map);

    static constexpr const char* prefix = "SCALE:";
};

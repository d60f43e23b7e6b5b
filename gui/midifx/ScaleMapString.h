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

    /** Reads a map over `map`: the first six characters are dropped whatever they are, the rest
        splits at spaces, tabs and line ends (two in a row give an empty token), and each token
        reads as an optional "-" and decimal digits (no digits: 0). Above 12 reads 12, below 0
        reads -1. Tokens fill the entries in order; entries without a token keep their value and
        tokens past the twelfth are ignored. An empty text changes nothing and returns false. */
    static bool parseInto (const juce::String& text, Map& map);

    static constexpr const char* prefix = "SCALE:";
};

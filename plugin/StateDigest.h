#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <initializer_list>

/** A 64-bit digest (FNV-1a) of the pieces of a state, to tell whether anything among them
    changed between two moments without keeping a copy of them. Not for security: two states
    that differ are told apart with a certainty far beyond what a musician's edits need. */
class StateDigest
{
public:
    void addBytes (const void* data, size_t size) noexcept;
    void add (const juce::String& text) noexcept;

    /** The tree's type, its properties (names and values as text) except those named in
        `skipped`, and its children in order, at any depth. */
    void add (const juce::ValueTree& tree, std::initializer_list<const char*> skipped = {});

    juce::uint64 value() const noexcept { return hash; }

private:
    juce::uint64 hash = 14695981039346656037ull;
};

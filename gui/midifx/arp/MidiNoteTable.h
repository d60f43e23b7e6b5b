#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The names of the 128 MIDI notes. Hosts number octaves differently, so the octave of note 0
    depends on the host the plug-in runs in. */
class MidiNoteTable
{
public:
    MidiNoteTable();

    /** The octave of note 0 for a host: 0, -1 or -2. */
    static int octaveOffsetForHost (const juce::String& hostDescription);
    static juce::String noteName (int note, int octaveOffset);

    const juce::String& name (int note) const { return names[(size_t) juce::jlimit (0, 127, note)]; }

private:
    std::array<juce::String, 128> names;
};

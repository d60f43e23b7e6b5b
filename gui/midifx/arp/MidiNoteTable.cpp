/*
 * Builds the names of all 128 MIDI notes once, with the octave numbering of the host found at
 * construction; later lookups only read the table.
 */
#include "gui/midifx/arp/MidiNoteTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

MidiNoteTable::MidiNoteTable()
{
    const auto offset = octaveOffsetForHost (juce::PluginHostType().getHostDescription());
    for (int n = 0; n < 128; ++n)
        names[(size_t) n] = noteName (n, offset);
}

int MidiNoteTable::octaveOffsetForHost (const juce::String& host)
{
    if (host == "FruityLoops")
        return 0;
    for (auto* name : { "ProTools", "Cakewalk Sonar 8", "Cakewalk Sonar", "Cakewalk by Bandlab", "Reaper" })
        if (host == name)
            return -1;
    return -2;
}

juce::String MidiNoteTable::noteName (int note, int octaveOffset)
{
    static const char* const letters[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Note 61 with offset -1 gives 61 / 12 - 1 = 4, so "C#4"; note 0 with offset -2 gives "-C2".
    const auto octave = note / 12 + octaveOffset;
    // The sign goes in front of the letter: -C2, not C-2.
    return juce::String (octave < 0 ? "-" : "") + letters[note % 12] + juce::String (std::abs (octave));
}

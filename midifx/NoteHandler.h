#pragma once

#include "midifx/TrigNoteData.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <bitset>
#include <tuple>
#include <utility>
#include <vector>

/** One note-on or note-off of a block as it travels through the MIDI-effect chain:
    key (0..127, negative = skip), pitch, velocity (0..1), flag, sample offset in the block,
    note id (-1 until assigned), note on. */
using NoteEventRecord = std::tuple<int, int, float, bool, int, int, bool>;

namespace NoteEvent
{
enum Field { key = 0, pitch, velocity, flag, offset, noteId, noteOn };
}

/** A key held at the input and the id of its latest note-on: (key, note id). */
using HeldKeyPair = std::tuple<int, int>;

/** Turns the MIDI-effect chain's final note events into note messages for the synthesiser.
    It tracks which pitch every held input key sounds, so that a key's note-off ends exactly
    the pitch its note-on started and two notes never overlap on one pitch. */
class NoteHandler
{
public:
    NoteHandler();

    /** Writes the records, in order, as note-on and note-off messages into `midiOut` at their
        offsets clamped into the block. A note-off never comes before the note-on of the note it
        ends in this block, wherever a pitch collision moved that note-on. A note-on record
        keeps the position its message went to, and a note-off record that waited for its
        note-on the later position, so the chain ends the note's harmonies there too.
        `generatedNotes` is not read. Allocates nothing; a block of no samples does nothing. */
    void processNoteOnOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents,
                           const std::vector<std::pair<int, int>>& generatedNotes, int numSamples);

    /** Note ids run 0..16,382: the processor's counter starts again at 0 after that. */
    static constexpr int numNoteIds = 16383;
    static constexpr bool isNoteId (int id) noexcept { return id >= 0 && id < numNoteIds; }

    int midiChannel = 1;                     // 1..16; anything else sends on channel 1
    int noteIdCounter = 0;                   // id of the latest note-on, 0..16,382
    std::vector<TrigNoteData> soundingNotes; // 64 entries reserved up front

private:
    void removeReleased();
    bool startsLater (int noteId) const noexcept;

    std::vector<int> releasedPitches;        // pitches already ended in one call
    std::bitset<numNoteIds> noteOnInBlock;   // note ids with a note-on record in one call's list
    std::bitset<numNoteIds> notStartedYet;   // those whose note-on record the call has yet to reach
};

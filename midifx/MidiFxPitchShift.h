#pragma once

#include "midifx/ZuMidiFxProcBase.h"

/** The block work of the units that shift every voiced note by one amount (octave and
    transposer). They differ only in how the stored value becomes semitones.

    A new value is taken over at the start of the next block the unit runs in, notes or
    not: every note ends by its id or its key at the pitch it started with (the note handler
    and the chain keep that pitch), so a shift that changes under a held note cannot strand
    it. The flag is cleared before the value is read, which keeps a value written meanwhile
    pending for the next block. */
template <typename Model, typename ToSemitones>
void shiftVoicedPitches (Model& data, int& shift, ToSemitones toSemitones,
                         std::vector<NoteEventRecord>& noteEvents, GenNoteList& genNotes,
                         HarmNoteList& harmNotesA, HarmNoteList& harmNotesB)
{
    if (! data.unitOn)
        return;

    if (data.changed.exchange (false))
        shift = toSemitones (data.value.load());

    if (shift == 0)
        return;

    forEachVoicedNote (noteEvents, genNotes, harmNotesA, harmNotesB, [shift] (int& pitch, float&)
    {
        pitch = juce::jlimit (0, 127, pitch + shift);
    });
}

#pragma once

#include "midifx/ZuMidiFxProcBase.h"

/** The block work of the units that shift every voiced note by one amount (octave and
    transposer). They differ only in how the stored value becomes semitones.

    A new value is taken over only in a block that carries no note at all, so a held note
    ends at the pitch it started. The flag is cleared before the value is read, which keeps a
    value written meanwhile pending for the next quiet block. */
template <typename Model, typename ToSemitones>
void shiftVoicedPitches (Model& data, int& shift, ToSemitones toSemitones,
                         std::vector<NoteEventRecord>& noteEvents, GenNoteList& genNotes,
                         HarmNoteList& harmNotesA, HarmNoteList& harmNotesB)
{
    if (! data.unitOn)
        return;

    if (data.changed.load() && noteEvents.empty() && genNotes.empty() && harmNotesA.empty() && harmNotesB.empty())
    {
        data.changed = false;
        shift = toSemitones (data.value.load());
    }

    if (shift == 0)
        return;

    forEachVoicedNote (noteEvents, genNotes, harmNotesA, harmNotesB, [shift] (int& pitch, float&)
    {
        pitch = juce::jlimit (0, 127, pitch + shift);
    });
}

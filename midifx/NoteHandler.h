#pragma once

#include "midifx/TrigNoteData.h"
#include <vector>

/** Turns the MIDI-effect chain's final note events into note messages for the synthesiser. */
class NoteHandler
{
public:
    NoteHandler();

    int midiChannel = 1;                     // 1..16
    int noteIdCounter = 0;
    std::vector<TrigNoteData> soundingNotes; // 64 entries reserved up front
};

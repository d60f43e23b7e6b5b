#pragma once

/** A sounding note held by the note handler. Copying an entry clears the released flag. */
struct TrigNoteData
{
    TrigNoteData() = default;
    TrigNoteData (int key, int pitch, float velocity, int flag, int origin, int noteId);
    TrigNoteData (const TrigNoteData& other);
    TrigNoteData& operator= (const TrigNoteData& other);

    int key = 0;            // incoming key
    int pitch = 0;          // sounding pitch after the MIDI effects
    float velocity = 0.0f;  // 0..1
    int flag = 0;
    int origin = 0;         // 1 when made by the processor
    int noteId = 0;
    bool released = false;
};

/*
 * Builds and copies the note handler's entries; a copy starts unreleased whatever its source says.
 */
#include "midifx/TrigNoteData.h"

TrigNoteData::TrigNoteData (int k, int p, float v, int f, int o, int id)
    : key (k), pitch (p), velocity (v), flag (f), origin (o), noteId (id)
{
}

TrigNoteData::TrigNoteData (const TrigNoteData& other)
    : key (other.key), pitch (other.pitch), velocity (other.velocity), flag (other.flag),
      origin (other.origin), noteId (other.noteId), released (false)
{
}

TrigNoteData& TrigNoteData::operator= (const TrigNoteData& other)
{
    key = other.key;
    pitch = other.pitch;
    velocity = other.velocity;
    flag = other.flag;
    origin = other.origin;
    noteId = other.noteId;
    // removeReleased shifts the entries it keeps through this assignment; they are unreleased
    // already, so nothing is lost.
    released = false;
    return *this;
}

#include "midifx/NoteHandler.h"

NoteHandler::NoteHandler()
{
    soundingNotes.reserve (64);
}

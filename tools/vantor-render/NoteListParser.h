#pragma once

#include "tools/vantor-render/TimedMidiEvent.h"

#include <string_view>
#include <vector>

namespace vantor::render
{
/** Longest time a note list or MIDI file may reach, seconds; keeps renders bounded. */
inline constexpr double maxTimelineSeconds = 3600.0;

/** Turns a note list such as "60@0:1.0:100,64@0.5:1.0:100" into note-on and note-off events
    on MIDI channel 1. Each item is key@startSeconds:durationSeconds:velocity with key 0..127,
    start >= 0, duration > 0 and velocity 1..127.

    The result is sorted by time; where a note ends exactly when another starts, the note-off
    comes first so that a repeated key is not cut by its own previous note.
    Throws std::invalid_argument naming the offending item. */
std::vector<TimedMidiEvent> parseNoteList (std::string_view text);
} // namespace vantor::render

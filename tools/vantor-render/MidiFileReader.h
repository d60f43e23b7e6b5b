#pragma once

#include "tools/vantor-render/TimedMidiEvent.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantor::render
{
/** The playable content of a standard MIDI file. */
struct MidiFileContents
{
    int format = 0;                       // 0 or 1
    int numTracks = 0;                    // MTrk chunks read
    int ticksPerQuarterNote = 0;          // the file's division, PPQN
    std::vector<TimedMidiEvent> events;   // channel messages in seconds, sorted by time
};

/** Parses a standard MIDI file held in memory: formats 0 and 1, any PPQN, running status,
    tempo changes in any track (120 BPM until the first one). System exclusive and meta events
    other than tempo are read past. Tracks are merged by time; events at the same time keep
    the order of their tracks and of the file, so a zero-length note stays on-then-off.
    Throws std::runtime_error describing the first fault (SMPTE division and format 2 are
    refused). */
MidiFileContents parseMidiFile (std::span<const std::uint8_t> bytes);

/** Reads and parses a MIDI file; an unreadable file throws std::runtime_error. */
MidiFileContents readMidiFile (const std::string& path);
} // namespace vantor::render

#pragma once

#include "tools/vantor-render/TimedMidiEvent.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vantor::render
{
/** A MIDI message placed on a sample frame of the render. */
struct ScheduledMidiEvent
{
    std::int64_t frame = 0;                // sample frame from the start of the render
    std::array<std::uint8_t, 3> bytes {};  // status byte and up to two data bytes
    std::uint8_t size = 0;                 // number of valid bytes, 1..3
};

/** Hands out timed MIDI events block by block, in time order. Events with equal times keep
    the order they were given in. */
class MidiEventQueue
{
public:
    MidiEventQueue() = default;

    /** Takes events in seconds and places them on frames at the given sample rate (Hz). */
    MidiEventQueue (std::vector<TimedMidiEvent> events, double sampleRate);

    /** The events due before blockStart + numFrames that were not handed out yet. Their offset
        inside the block is frame - blockStart (never negative when blocks are asked for in
        order). The span stays valid until the queue is changed. */
    std::span<const ScheduledMidiEvent> take (std::int64_t blockStart, int numFrames);

    /** Frame just after the last event, 0 without events. */
    std::int64_t endFrame() const noexcept;

    /** Starts handing out events from the first one again. */
    void rewind() noexcept { next = 0; }

    std::size_t size() const noexcept { return scheduled.size(); }

private:
    std::vector<ScheduledMidiEvent> scheduled;
    std::size_t next = 0;
};
} // namespace vantor::render

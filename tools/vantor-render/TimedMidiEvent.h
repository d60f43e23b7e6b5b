#pragma once

#include <array>
#include <cstdint>

namespace vantor::render
{
/** One short MIDI message placed on the render timeline. */
struct TimedMidiEvent
{
    double seconds = 0.0;                  // time from the start of the render, seconds
    std::array<std::uint8_t, 3> bytes {};  // status byte and up to two data bytes
    std::uint8_t size = 0;                 // number of valid bytes in `bytes`, 1..3

    /** True for 0x8n and for 0x9n with velocity 0. */
    bool isNoteOff() const noexcept
    {
        const auto type = bytes[0] & 0xf0;
        return type == 0x80 || (type == 0x90 && size == 3 && bytes[2] == 0);
    }
};
} // namespace vantor::render

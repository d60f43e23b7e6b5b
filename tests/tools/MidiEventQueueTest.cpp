/*
 * Checks how timed MIDI events are turned into frames and dealt out block by block. The queue
 * sorts its events on construction, and take then walks forward through them, so the tests ask for
 * ascending blocks and call rewind before starting over.
 */
#include "tools/vantor-render/MidiEventQueue.h"

#include <gtest/gtest.h>

namespace vantor::render
{
namespace
{
// A note-on on the first channel; the key is what tells events at the same time apart.
TimedMidiEvent note (double seconds, int key)
{
    TimedMidiEvent e;
    e.seconds = seconds;
    e.bytes = { 0x90, static_cast<std::uint8_t> (key), 100 };
    e.size = 3;
    return e;
}
} // namespace

TEST (RenderHostMidiEventQueue, HandsOutEventsInTheBlockTheyFallIn)
{
    // At 48 kHz with 512-frame blocks: frame 0, 511 (last of block 0), 512 (first of
    // block 1), 24000 (block 46, offset 448); given out of order, with a tie kept in order.
    MidiEventQueue queue ({ note (0.5, 70), note (511.0 / 48000.0, 61), note (0.0, 60),
                            note (512.0 / 48000.0, 62), note (0.5, 71) }, 48000.0);

    // The end is one past the last event: 0.5 s is frame 24000.
    EXPECT_EQ (queue.endFrame(), 24001);

    auto block0 = queue.take (0, 512);
    ASSERT_EQ (block0.size(), 2u);
    EXPECT_EQ (block0[0].frame, 0);
    EXPECT_EQ (block0[0].bytes[1], 60);
    EXPECT_EQ (block0[1].frame, 511);

    auto block1 = queue.take (512, 512);
    ASSERT_EQ (block1.size(), 1u);
    EXPECT_EQ (block1[0].frame, 512);

    for (std::int64_t start = 1024; start < 23552; start += 512)
        EXPECT_TRUE (queue.take (start, 512).empty()) << start;

    auto block46 = queue.take (23552, 512);
    ASSERT_EQ (block46.size(), 2u);
    // Event frames count from the start of the render, not of the block: 24000 - 23552 = 448.
    EXPECT_EQ (block46[0].frame - 23552, 448);
    EXPECT_EQ (block46[0].bytes[1], 70);
    EXPECT_EQ (block46[1].bytes[1], 71);

    EXPECT_TRUE (queue.take (24064, 512).empty());

    queue.rewind();
    EXPECT_EQ (queue.take (0, 100000).size(), 5u);
}

TEST (RenderHostMidiEventQueue, EmptyQueueEndsAtZero)
{
    MidiEventQueue queue ({}, 44100.0);
    EXPECT_EQ (queue.endFrame(), 0);
    EXPECT_TRUE (queue.take (0, 512).empty());
}
} // namespace vantor::render

#include <gtest/gtest.h>
#include "midifx/NoteHandler.h"

namespace
{
struct Msg { bool on; int note; int pos; };

struct Handler
{
    NoteHandler handler;
    std::vector<NoteEventRecord> events;
    std::vector<std::pair<int, int>> pairs;
    juce::MidiBuffer out;

    // What the processor does before the chain runs for an incoming note-on.
    int press (int key, int position, float velocity = 0.5f)
    {
        const int id = ++handler.noteIdCounter;
        handler.soundingNotes.emplace_back (key, key, velocity, 0, 1, id);
        events.emplace_back (key, key, velocity, false, position, id, true);
        return id;
    }

    void release (int key, int position, int id)
    {
        events.emplace_back (key, key, 0.0f, false, position, id, false);
    }

    std::vector<Msg> run (int numSamples = 512)
    {
        out.clear();
        handler.processNoteOnOff (out, events, pairs, numSamples);
        events.clear();
        std::vector<Msg> msgs;
        for (const auto meta : out)
        {
            const auto m = meta.getMessage();
            msgs.push_back ({ m.isNoteOn(), m.getNoteNumber(), meta.samplePosition });
        }
        return msgs;
    }
};
} // namespace

TEST (NoteHandler, MovedPitchIsEndedByItsKey)
{
    Handler h;
    const int id = h.press (60, 5);
    std::get<NoteEvent::pitch> (h.events.back()) = 62;     // a transposer moved it
    auto msgs = h.run();
    ASSERT_EQ (msgs.size(), 1u);
    EXPECT_TRUE (msgs[0].on && msgs[0].note == 62 && msgs[0].pos == 5);
    EXPECT_EQ (h.handler.soundingNotes[0].pitch, 62);

    h.release (60, 40, id);
    msgs = h.run();
    ASSERT_EQ (msgs.size(), 1u);
    EXPECT_TRUE (! msgs[0].on && msgs[0].note == 62 && msgs[0].pos == 40);
    EXPECT_TRUE (h.handler.soundingNotes.empty());
}

TEST (NoteHandler, TwoKeysOnOnePitch)
{
    Handler h;
    const int first = h.press (60, 0);
    h.run();
    const int second = h.press (61, 100);
    std::get<NoteEvent::pitch> (h.events.back()) = 60;     // mapped onto the first key's pitch

    auto msgs = h.run();
    ASSERT_EQ (msgs.size(), 2u);
    EXPECT_TRUE (! msgs[0].on && msgs[0].note == 60 && msgs[0].pos == 90);
    EXPECT_TRUE (msgs[1].on && msgs[1].note == 60 && msgs[1].pos == 110);
    ASSERT_EQ (h.handler.soundingNotes.size(), 1u);
    EXPECT_EQ (h.handler.soundingNotes[0].noteId, second);

    h.release (60, 200, first);                             // the first key no longer owns the pitch
    EXPECT_TRUE (h.run().empty());
    h.release (61, 300, second);
    msgs = h.run();
    ASSERT_EQ (msgs.size(), 1u);
    EXPECT_EQ (msgs[0].note, 60);
}

TEST (NoteHandler, CollisionNearTheBlockEdgesStaysInside)
{
    struct Case { int numSamples; int position; int expectedOff; int expectedOn; };
    const Case cases[] = { { 512, 3, 0, 13 }, { 512, 508, 498, 511 }, { 1, 0, 0, 0 } };
    for (const auto& k : cases)
    {
        Handler h;
        h.press (60, 0);
        h.run (k.numSamples);
        h.press (60, k.position);
        h.handler.soundingNotes.back().key = 61;            // another key on the same pitch
        std::get<NoteEvent::key> (h.events.back()) = 61;
        const auto msgs = h.run (k.numSamples);
        ASSERT_EQ (msgs.size(), 2u);
        EXPECT_FALSE (msgs[0].on);
        EXPECT_EQ (msgs[0].pos, k.expectedOff) << k.position;
        EXPECT_TRUE (msgs[1].on);
        EXPECT_EQ (msgs[1].pos, k.expectedOn) << k.position;
    }
}

TEST (NoteHandler, OneKeyTwiceOnOnePitchSendsOneNoteOff)
{
    Handler h;
    h.press (60, 0);
    h.run();
    h.handler.soundingNotes.emplace_back (60, 60, 0.5f, 0, 1, 99);   // a second record of the key
    h.release (60, 10, 1);
    const auto msgs = h.run();
    ASSERT_EQ (msgs.size(), 1u);
    EXPECT_EQ (h.handler.soundingNotes.size(), 1u);          // the skipped record stays
}

TEST (NoteHandler, MutedNoteSendsNothingAndLaterCutsNothing)
{
    Handler h;
    const int other = h.press (64, 0);
    h.run();
    const int muted = h.press (60, 10);
    std::get<NoteEvent::velocity> (h.events.back()) = 0.0f;    // dropped by a unit
    std::get<NoteEvent::pitch> (h.events.back()) = 64;         // after moving it onto 64
    EXPECT_TRUE (h.run().empty());
    EXPECT_EQ (h.handler.soundingNotes.size(), 1u);

    h.release (60, 20, muted);                                  // must not cut the other 64
    EXPECT_TRUE (h.run().empty());
    h.release (64, 30, other);
    EXPECT_EQ (h.run().size(), 1u);
}

TEST (NoteHandler, PositionsChannelAndEmptyBlocks)
{
    Handler h;
    h.handler.midiChannel = 17;
    h.press (60, 700);
    h.press (62, -4);
    h.events.emplace_back (70, -1, 0.5f, false, 0, 50, true);  // negative pitch: skipped
    const auto msgs = h.run();
    ASSERT_EQ (msgs.size(), 2u);
    EXPECT_EQ (msgs[0].pos, 0);
    EXPECT_EQ (msgs[1].pos, 511);
    for (const auto meta : h.out)
        EXPECT_EQ (meta.getMessage().getChannel(), 1);

    h.release (60, 5, 1);
    EXPECT_TRUE (h.run (0).empty());
    EXPECT_EQ (h.handler.soundingNotes.size(), 2u);
}

TEST (TrigNoteData, CopyClearsTheReleasedMark)
{
    TrigNoteData t (60, 62, 0.5f, 0, 1, 7);
    t.released = true;
    TrigNoteData copy (t);
    EXPECT_FALSE (copy.released);
    EXPECT_EQ (copy.pitch, 62);
    TrigNoteData assigned;
    assigned = t;
    EXPECT_FALSE (assigned.released);
    EXPECT_EQ (assigned.noteId, 7);
}

#include <gtest/gtest.h>
#include "midifx/NoteHandler.h"

#include <ostream>
#include <vector>

namespace
{
struct Msg
{
    bool on; int note; int pos;
    bool operator== (const Msg& o) const { return on == o.on && note == o.note && pos == o.pos; }
    friend std::ostream& operator<< (std::ostream& s, const Msg& m)
    {
        return s << (m.on ? "on " : "off ") << m.note << " @" << m.pos;
    }
};
using Msgs = std::vector<Msg>;
constexpr bool on = true, off = false;

struct Handler
{
    NoteHandler handler;
    std::vector<NoteEventRecord> events, ran;   // the block to run, the one run last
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
        ran.swap (events);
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
    EXPECT_EQ (h.run(), (Msgs { { on, 62, 5 } }));
    EXPECT_EQ (h.handler.soundingNotes[0].pitch, 62);

    h.release (60, 40, id);
    EXPECT_EQ (h.run(), (Msgs { { off, 62, 40 } }));
    EXPECT_TRUE (h.handler.soundingNotes.empty());
}

TEST (NoteHandler, TwoKeysOnOnePitch)
{
    Handler h;
    const int first = h.press (60, 0);
    h.run();
    const int second = h.press (61, 100);
    std::get<NoteEvent::pitch> (h.events.back()) = 60;     // mapped onto the first key's pitch

    EXPECT_EQ (h.run(), (Msgs { { off, 60, 90 }, { on, 60, 110 } }));
    ASSERT_EQ (h.handler.soundingNotes.size(), 1u);
    EXPECT_EQ (h.handler.soundingNotes[0].noteId, second);

    h.release (60, 200, first);                             // the first key no longer owns the pitch
    EXPECT_EQ (h.run(), Msgs {});
    h.release (61, 300, second);
    EXPECT_EQ (h.run(), (Msgs { { off, 60, 300 } }));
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
        EXPECT_EQ (h.run (k.numSamples), (Msgs { { off, 60, k.expectedOff }, { on, 60, k.expectedOn } })) << k.position;
    }
}

TEST (NoteHandler, OneKeyTwiceOnOnePitchSendsOneNoteOff)
{
    Handler h;
    h.press (60, 0);
    h.run();
    h.handler.soundingNotes.emplace_back (60, 60, 0.5f, 0, 1, 99);   // a second record of the key
    h.release (60, 10, 1);
    EXPECT_EQ (h.run(), (Msgs { { off, 60, 10 } }));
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
    EXPECT_EQ (h.run(), Msgs {});
    EXPECT_EQ (h.handler.soundingNotes.size(), 1u);

    h.release (60, 20, muted);                                  // must not cut the other 64
    EXPECT_EQ (h.run(), Msgs {});
    h.release (64, 30, other);
    EXPECT_EQ (h.run(), (Msgs { { off, 64, 30 } }));
}

// A note-off and a note-on of one key at one sample, in that order: the note-off ends only
// what sounded before it, so the new note is still known to the handler and its own later
// note-off ends it. The processor lists every note-on of a block before the handler runs.
TEST (NoteHandler, ANoteOffEndsOnlyWhatSoundedBeforeIt)
{
    for (const bool heldBefore : { false, true })
    {
        SCOPED_TRACE (heldBefore ? "key held before" : "key up before");
        Handler h;
        const int before = heldBefore ? h.press (60, 0) : -1;
        h.run();

        h.release (60, 10, before);
        const int again = h.press (60, 10);
        EXPECT_EQ (h.run(), heldBefore ? (Msgs { { off, 60, 10 }, { on, 60, 10 } }) : (Msgs { { on, 60, 10 } }));

        h.release (60, 50, again);
        EXPECT_EQ (h.run(), (Msgs { { off, 60, 50 } }));
        EXPECT_TRUE (h.handler.soundingNotes.empty());
    }
}

// A key pressed and released at one sample, whose note-on a pitch collision moved later: by
// a unit before the handler (the record comes with its position moved) or by the handler
// itself (another key sounds the pitch). The note-off comes no earlier than the note-on, else
// the note sticks, and the note-off record then carries that position, so the chain ends the
// note's harmonies there too.
TEST (NoteHandler, ANoteOffComesNoEarlierThanItsMovedNoteOn)
{
    struct Case { const char* what; int numSamples; bool otherKeyOnPitch; int onAt; int offAt; Msgs expected; };
    const Case cases[] = {
        { "moved by a unit", 512, false, 110, 100, { { on, 67, 110 }, { off, 67, 110 } } },
        { "moved by a unit past the block", 512, false, 520, 505, { { on, 67, 511 }, { off, 67, 511 } } },
        { "moved by the handler", 512, true, 100, 100, { { off, 67, 90 }, { on, 67, 110 }, { off, 67, 110 } } },
        { "moved by the handler past the block", 64, true, 60, 60, { { off, 67, 50 }, { on, 67, 63 }, { off, 67, 63 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Handler h;
        h.press (60, 0);
        if (c.otherKeyOnPitch)
            std::get<NoteEvent::pitch> (h.events.back()) = 67;     // a unit mapped it onto 67
        h.run (c.numSamples);

        const int id = h.press (67, c.onAt);
        h.release (67, c.offAt, id);
        EXPECT_EQ (h.run (c.numSamples), c.expected);
        EXPECT_EQ (std::get<NoteEvent::offset> (h.ran.back()), c.expected.back().pos);
        // Only the other key still sounds, unless the collision ended it.
        EXPECT_EQ (h.handler.soundingNotes.size(), c.otherKeyOnPitch ? 0u : 1u);
    }
}

// A key pressed twice in one block: the processor ends the first note just before the second
// and lists both notes before the handler runs. The first note-on finds the second note on its
// pitch, but that one has not started yet, so there is no collision: moving the first note-on
// and ending the second would leave nothing for the key's later note-off to end.
TEST (NoteHandler, ANoteStartingLaterInTheBlockIsNoCollision)
{
    Handler h;
    const int first = h.press (60, 100);
    h.release (60, 199, first);
    const int second = h.press (60, 201);
    EXPECT_EQ (h.run(), (Msgs { { on, 60, 100 }, { off, 60, 199 }, { on, 60, 201 } }));

    h.release (60, 50, second);
    EXPECT_EQ (h.run(), (Msgs { { off, 60, 50 } }));
    EXPECT_TRUE (h.handler.soundingNotes.empty());
}

TEST (NoteHandler, PositionsChannelAndEmptyBlocks)
{
    Handler h;
    h.handler.midiChannel = 17;
    h.press (60, 700);
    h.press (62, -4);
    h.events.emplace_back (70, -1, 0.5f, false, 0, 50, true);  // negative pitch: skipped
    EXPECT_EQ (h.run(), (Msgs { { on, 62, 0 }, { on, 60, 511 } }));
    for (const auto meta : h.out)
        EXPECT_EQ (meta.getMessage().getChannel(), 1);

    h.release (60, 5, 1);
    EXPECT_EQ (h.run (0), Msgs {});
    EXPECT_EQ (h.handler.soundingNotes.size(), 2u);

    // Releases outside the block are clamped into it as well.
    h.release (62, 900, 2);
    h.release (60, -3, 1);
    EXPECT_EQ (h.run(), (Msgs { { off, 60, 0 }, { off, 62, 511 } }));
    EXPECT_TRUE (h.handler.soundingNotes.empty());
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

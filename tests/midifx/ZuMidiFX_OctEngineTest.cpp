/*
 * Pushes octave values into the model by ID, runs the engine over hand-filled note lists and reads
 * back the pitches it rewrote. A written value only waits in the model behind its changed flag.
 * The next run with the unit switched on takes it over as twelve semitones per octave and shifts
 * the notes of that same block.
 */
#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "midifx/ZuMidiFX_OctEngine.h"
#include "midifx/MidiFxOctData.h"

namespace
{
/** One octave unit with the block lists the chain would hand it. */
struct OctRig : MidiFxBlockLists
{
    MidiFxOctData model;
    ZuMidiFX_OctEngine engine { model };

    OctRig() { model.createParamMap(); }

    void set (float octaves)
    {
        // Call this before adding notes, because the run that follows also shifts whatever is
        // already on the lists.
        model.isContain ("fx_oct", octaves);
        run();   // an empty block takes the value over
    }

    void run() { runUnit (engine); }

    void noteOn (int key, int pos = 0) { events.emplace_back (key, key, 0.8f, false, pos, 1, true); }
};
} // namespace

TEST (ZuMidiFX_OctEngine, IdListKeepsTheIndexLayout)
{
    MidiFxOctData model;
    model.createParamMap();
    EXPECT_EQ (model.ids.size(), 6);
    EXPECT_EQ (model.ids[0], "fx_oct_onoff");
    EXPECT_EQ (model.ids[1], "fx_oct");
    EXPECT_EQ (model.unitTree.getType().toString(), "MidiFX_Octave");

    model.isContain ("fx_oct_onoff", 0.0f);
    EXPECT_FALSE (model.unitOn);
    model.isContain ("fx_oct_moddep1", 1.0f);   // a companion ID stores nothing
    // The switch written above has not raised the flag either, so neither ID makes the engine take
    // over a new shift.
    EXPECT_FALSE (model.changed.load());
    model.isContain ("fx_oct", -2.0f);
    model.updateVtState();
    EXPECT_EQ ((float) model.unitTree.getProperty ("fx_oct"), -2.0f);
}

TEST (ZuMidiFX_OctEngine, ShiftsEveryNoteListAndClamps)
{
    struct Case { float octaves; int key; int expected; };
    // 60 + 12 gives 72, while 120 + 12 = 132 stops at 127 and 10 - 24 = -14 stops at 0.
    for (const auto c : { Case { 1, 60, 72 }, Case { 1, 120, 127 }, Case { -2, 60, 36 }, Case { -2, 10, 0 }, Case { 0, 61, 61 } })
    {
        OctRig r;
        r.set (c.octaves);
        r.noteOn (c.key);
        r.gen.push_back ({ c.key, 0.5f, 0, 3, true });
        r.harmA.push_back ({ c.key, 0.5f, 0, 3 });
        r.harmB.push_back ({ c.key, 0.5f, 0, 3 });
        r.run();
        EXPECT_EQ (std::get<NoteEvent::pitch> (r.events[0]), c.expected) << c.octaves << " " << c.key;
        EXPECT_EQ (r.gen[0].pitch, c.expected);
        EXPECT_EQ (r.harmA[0].pitch, c.expected);
        EXPECT_EQ (r.harmB[0].pitch, c.expected);
    }
}

TEST (ZuMidiFX_OctEngine, LeavesOffsMarkedAndOutsideRecordsAlone)
{
    OctRig r;
    r.set (1);
    r.events.emplace_back (60, 60, 0.0f, false, 0, 1, false);   // note-off
    r.events.emplace_back (61, 61, 0.8f, false, -1, 2, true);   // negative position
    // Pitch -1 has to survive: adding 12 would turn the muted note into an audible 11.
    r.events.emplace_back (62, -1, 0.8f, false, 0, 3, true);    // muted
    r.gen.push_back ({ 50, 0.5f, 0, -1, true });                // no note id
    r.gen.push_back ({ 50, 0.0f, 0, 4, false });                // generated note-off
    r.harmA.push_back ({ -1, 0.5f, 0, 3 });
    r.run();
    EXPECT_EQ (std::get<NoteEvent::pitch> (r.events[0]), 60);
    EXPECT_EQ (std::get<NoteEvent::pitch> (r.events[1]), 61);
    EXPECT_EQ (std::get<NoteEvent::pitch> (r.events[2]), -1);
    EXPECT_EQ (r.gen[0].pitch, 50);
    EXPECT_EQ (r.gen[1].pitch, 50);
    EXPECT_EQ (r.harmA[0].pitch, -1);
}

TEST (ZuMidiFX_OctEngine, NewValueAppliesAtTheNextBlockWithNotesInFlight)
{
    OctRig r;
    r.set (1);
    r.model.isContain ("fx_oct", -1.0f);

    // Notes of every kind are on the lists: the new shift still applies to them at once.
    r.noteOn (60);
    r.gen.push_back ({ 60, 0.5f, 0, 1, true });
    r.run();
    // 60 - 12 = 48; the shift from the previous block would have given 72.
    EXPECT_EQ (std::get<NoteEvent::pitch> (r.events[0]), 48);
    EXPECT_EQ (r.gen[0].pitch, 48);
    EXPECT_EQ (r.engine.getShift(), -12);
    EXPECT_FALSE (r.model.changed.load());
}

TEST (ZuMidiFX_OctEngine, SwitchedOffPassesListsAndKeepsPendingValue)
{
    OctRig r;
    r.set (1);
    r.model.isContain ("fx_oct_onoff", 0.0f);
    // Written while the unit is off, so it stays pending instead of being consumed by the block
    // below.
    r.model.isContain ("fx_oct", 2.0f);
    r.noteOn (60);
    r.run();
    EXPECT_EQ (std::get<NoteEvent::pitch> (r.events[0]), 60);
    EXPECT_TRUE (r.model.changed.load());

    r.model.isContain ("fx_oct_onoff", 1.0f);
    r.events.clear();
    // Taking the value over needs no notes, just a run with the switch on: 2 * 12 = 24.
    r.run();
    EXPECT_EQ (r.engine.getShift(), 24);
}

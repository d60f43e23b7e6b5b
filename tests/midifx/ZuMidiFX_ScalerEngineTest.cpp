/*
 * Checks how note-ons are moved through a twelve-step scale table counted from a root, and what
 * happens when a moved note lands on a pitch that already sounds. The model parses the scale text
 * into its map and flags the change; the engine takes map and root over at its next block if it is
 * switched on. Some tests look only at the rewritten lists. Others also run the note handler after
 * the engine and compare the resulting MIDI messages, with the sounding list carrying held notes
 * from one block to the next.
 */
#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "midifx/ZuMidiFX_ScalerEngine.h"
#include "midifx/MidiFxScaleData.h"

#include <array>

namespace
{
using NoteEvent::pitch;
using NoteEvent::offset;

// Copies the model's plain array into a type that compares as a whole, so one EXPECT_EQ covers all
// twelve steps.
std::array<int, 12> mapOf (MidiFxScaleData& model)
{
    std::array<int, 12> m {};
    std::copy (std::begin (model.scaleMap), std::end (model.scaleMap), m.begin());
    return m;
}

/** One scaler with the block lists the chain hands it, and a note handler that plays the
    processor's part: every incoming note-on enters the sounding list before the chain runs. */
struct ScaleRig : MidiFxBlockLists
{
    juce::ValueTree tree { "scale" };
    // The model is built on the tree and the engine on the model, so these three members must keep
    // their order.
    MidiFxScaleData model { tree };
    ZuMidiFX_ScalerEngine engine { model };
    int nextId = 0;

    ScaleRig (const char* scale = "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", float root = 0.0f, bool rootShift = false)
    {
        model.createParamMap();
        // The engine can append note-offs to this list, so room is set aside for more records than
        // a test puts in.
        events.reserve (64);
        model.setNewScaleWithString (scale);
        model.isContain ("fx_scale_root", root);
        model.isContain ("fx_scale_rootshft", rootShift ? 1.0f : 0.0f);
        run();   // an empty block takes map and root over
    }

    void run (int numSamples = 512) { runUnit (engine, numSamples); }

    // Leaves the handler's sounding list alone, so keys mapped one after another do not collide.
    // Index 0 is still the mapped note if the engine appends a note-off.
    int mapped (int key)
    {
        events.clear();
        events.emplace_back (key, key, 0.8f, false, 0, 1, true);
        run();
        return std::get<pitch> (events[0]);
    }

    // Both records get the same new id, which is how a later release finds its note. Ids start at
    // 1.
    void keyOn (int key, int pos = 0)
    {
        events.emplace_back (key, key, 0.8f, false, pos, ++nextId, true);
        handler.soundingNotes.emplace_back (key, key, 0.8f, 0, 1, nextId);
    }

    void keyOff (int key, int pos = 0)
    {
        // Id -1 and the plain key stay in place when no sounding note has this key.
        NoteEventRecord r { key, key, 0.0f, false, pos, -1, false };
        for (const auto& t : handler.soundingNotes)
            if (t.key == key)
            {
                std::get<NoteEvent::noteId> (r) = t.noteId;
                // The engine does not remap note-offs, so the release has to bring the pitch its
                // note sounds at, not the key's own.
                std::get<pitch> (r) = t.pitch;
                break;
            }
        events.push_back (r);
    }

    /** Runs the scaler and the note handler over the block and empties the lists. */
    std::vector<std::pair<bool, int>> block()
    {
        out.clear();
        run();
        // The handler must come after the engine, since it turns the final pitches into messages.
        // Only the event list is emptied afterwards; the sounding notes stay for the next call.
        handler.processNoteOnOff (out, events, {}, 512);
        events.clear();
        std::vector<std::pair<bool, int>> notes;
        for (const auto meta : out)
            notes.emplace_back (meta.getMessage().isNoteOn(), meta.getMessage().getNoteNumber());
        return notes;
    }
};
} // namespace

TEST (ZuMidiFX_ScalerEngine, ModelIdsAndPresetTree)
{
    ScaleRig r;
    EXPECT_EQ (r.model.ids.size(), 7);
    EXPECT_EQ (r.model.ids[1], "fx_scale_root");
    EXPECT_EQ (r.model.ids[6], "fx_scale_rootshft");
    r.model.isContain ("fx_scale_root", 5.0f);
    r.model.isContain ("fx_scale_rootshft", 1.0f);
    r.model.setNewScaleWithString ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    // Copies the settings into the tree without a block having run. The scale is kept as its text,
    // not as twelve numbers.
    r.model.updateVtState();
    EXPECT_EQ (r.model.unitTree.getType().toString(), "MidiFX_Scale");
    EXPECT_EQ ((float) r.model.unitTree.getProperty ("fx_scale_root"), 5.0f);
    EXPECT_TRUE ((bool) r.model.unitTree.getProperty ("fx_scale_rootshft"));
    EXPECT_EQ (r.model.unitTree.getProperty ("fx_scale_table").toString(), "SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
}

TEST (ZuMidiFX_ScalerEngine, ParsesScaleStrings)
{
    struct Case { const char* text; std::array<int, 12> expected; };
    // Entries are limited to -1..12, so 20 becomes 12, -5 becomes -1, and numbers too large for an
    // int end at the same limits. A word such as x reads 0. Tabs and line breaks separate like
    // spaces, and whatever follows the twelfth entry is ignored.
    const Case cases[] = {
        { "SCALE:20 -5 x 3 4 5 6 7 8 9 10 11", { 12, -1, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "SCALE:0 0 2", { 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },             // short: identity fills the rest
        { "SCALE:", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "SCALE:5 5 ", { 5, 5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },              // trailing separator
        { "SCALE:1  3", { 1, 0, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },              // empty token reads 0
        { "SCALE:1\t2\n3\r4 5 6 7 8 9 10 11 0 9 9", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0 } },
        { "SCALE:99999999999999 -99999999999 0 0 0 0 0 0 0 0 0 0", { 12, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree tree { "scale" };
        MidiFxScaleData model { tree };
        model.setNewScaleWithString (c.text);
        EXPECT_EQ (mapOf (model), c.expected) << c.text;
        EXPECT_TRUE (model.mapChanged.load());
    }
}

TEST (ZuMidiFX_ScalerEngine, SameOrEmptyTextLeavesTheMap)
{
    juce::ValueTree tree { "scale" };
    MidiFxScaleData model { tree };
    model.setNewScaleWithString ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    // Reset by hand, because no engine runs here to take the map over.
    model.mapChanged = false;
    model.setNewScaleWithString ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");   // a second caller with the same text
    EXPECT_FALSE (model.mapChanged.load());

    model.setNewScaleWithString ({});
    EXPECT_FALSE (model.mapChanged.load());
    EXPECT_EQ (model.scaleString, "");
    // Step 1 still holds the 0 of the earlier scale; an identity map would have 1 here. Empty text
    // replaces the stored string but not the map.
    EXPECT_EQ (model.scaleMap[1], 0);
}

TEST (ZuMidiFX_ScalerEngine, MapsPitches)
{
    struct Case { const char* scale; float root; bool shift; int key; int expected; };
    // The step is the key's distance from the root within its octave. With root 0, key 66 is step
    // 6, whose entry 5 gives 65, and entry 12 lifts key 71 to 72. Keys below the root land on it,
    // so 0 and 1 become 2. With the root shift on, 50 rises by 2 to 52 and 126 stops at 127. Entry
    // -1 mutes: with root 3, key 16 is 13 above it, which is step 1 again.
    const Case cases[] = {
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", 0, false, 61, 61 },
        { "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", 0, false, 61, 60 },
        { "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", 0, false, 66, 65 },
        { "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", 0, false, 71, 71 },
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", 2, false, 0, 2 },
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", 2, false, 1, 2 },
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", 2, false, 50, 50 },
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", 2, true, 50, 52 },
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", 2, true, 126, 127 },
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", 2, true, 127, 127 },
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 12", 0, false, 71, 72 },
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 12", 0, false, 127, 127 },
        { "SCALE:0 -1 2 3 4 5 6 7 8 9 10 11", 0, false, 61, -1 },
        { "SCALE:0 -1 2 3 4 5 6 7 8 9 10 11", 3, false, 16, -1 },
    };

    for (const auto& c : cases)
    {
        ScaleRig r (c.scale, c.root, c.shift);
        EXPECT_EQ (r.mapped (c.key), c.expected) << c.scale << " root " << c.root << " key " << c.key;
    }
}

TEST (ZuMidiFX_ScalerEngine, MapsGeneratedAndHarmonyNotes)
{
    ScaleRig r ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    r.events.emplace_back (61, 61, 0.0f, false, 0, 1, false);   // note-offs are never remapped
    r.gen.push_back ({ 61, 0.5f, 0, 1, true });
    r.gen.push_back ({ 61, 0.5f, 0, 1, false });
    r.harmA.push_back ({ 66, 0.5f, 0, 1 });
    // The map would send 61 to 60, but a record with a negative id is skipped.
    r.harmB.push_back ({ 61, 0.5f, 0, -1 });
    r.run();
    EXPECT_EQ (std::get<pitch> (r.events[0]), 61);
    EXPECT_EQ (r.gen[0].pitch, 60);
    EXPECT_EQ (r.gen[1].pitch, 61);
    EXPECT_EQ (r.harmA[0].pitch, 65);
    EXPECT_EQ (r.harmB[0].pitch, 61);
}

TEST (ZuMidiFX_ScalerEngine, NewMapAndRootApplyAtTheNextBlockWithNotesInFlight)
{
    ScaleRig r;
    r.model.setNewScaleWithString ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    r.model.isContain ("fx_scale_root", 2.0f);

    r.events.emplace_back (63, 63, 0.8f, false, 0, 1, true);
    r.harmB.push_back ({ 66, 0.5f, 0, 1 });
    r.run();
    EXPECT_EQ (std::get<pitch> (r.events[0]), 62);   // one above the new root falls onto it
    // 66 is 64 above the root, which is step 4 and maps to itself. Counted from the old root it
    // would be step 6 and come out as 65.
    EXPECT_EQ (r.harmB[0].pitch, 66);
    EXPECT_FALSE (r.model.mapChanged.load());
    EXPECT_FALSE (r.model.rootChanged.load());
}

TEST (ZuMidiFX_ScalerEngine, LandingOnASoundingPitchEndsThatNoteFirst)
{
    struct Case { int pos; int offAt; int movedTo; };
    // The old note ends 10 samples before the new one's position and the new one starts 10 after
    // it, both kept inside the 512-sample block: 508 gives 498 and 518, cut to 511, while 3 gives
    // -7, raised to 0, and 13.
    for (const auto c : { Case { 100, 90, 110 }, Case { 508, 498, 511 }, Case { 3, 0, 13 } })
    {
        ScaleRig r ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
        r.handler.soundingNotes.emplace_back (60, 60, 0.8f, 0, 1, 7);
        r.events.emplace_back (61, 61, 0.8f, false, c.pos, 8, true);
        r.run();

        ASSERT_EQ (r.events.size(), 2u);
        EXPECT_EQ (std::get<pitch> (r.events[0]), 60);
        EXPECT_EQ (std::get<offset> (r.events[0]), c.movedTo);
        // The note-off is appended behind the note-on although its offset is earlier, so list
        // order is not time order here. It carries id 7, that of the note being ended.
        EXPECT_EQ (r.events[1], (NoteEventRecord { 60, 60, 0.0f, false, c.offAt, 7, false }));
    }
}

// A key pressed twice in one block, as the processor lists it: the first note, its end just
// before the second, the second note. The second note has not started when the first one
// lands on its pitch, so nothing collides, and the key's later note-off ends the second.
TEST (ZuMidiFX_ScalerEngine, ANoteStartingLaterInTheBlockIsNoCollision)
{
    ScaleRig r;
    r.keyOn (60, 100);
    // nextId still belongs to the first press here, so this note-off ends that one and not the
    // second.
    r.events.emplace_back (60, 60, 0.0f, false, 199, r.nextId, false);
    r.keyOn (60, 201);
    EXPECT_EQ (r.block(), (std::vector<std::pair<bool, int>> { { true, 60 }, { false, 60 }, { true, 60 } }));

    // The first note has left the sounding list by now, so the lookup by key finds the second one.
    r.keyOff (60);
    EXPECT_EQ (r.block(), (std::vector<std::pair<bool, int>> { { false, 60 } }));
    EXPECT_TRUE (r.handler.soundingNotes.empty());
}

TEST (ZuMidiFX_ScalerEngine, MutedKeyDoesNotCutANoteOfItsPitch)
{
    // Key 61 is muted; key 62 plays pitch 61.
    ScaleRig r ("SCALE:0 -1 1 3 4 5 6 7 8 9 10 11");
    r.keyOn (61);
    EXPECT_TRUE (r.block().empty());
    r.keyOn (62);
    EXPECT_EQ (r.block(), (std::vector<std::pair<bool, int>> { { true, 61 } }));

    // The lookup goes by key, so it cannot pick up key 62's note although that one sounds at 61.
    r.keyOff (61);
    EXPECT_TRUE (r.block().empty());   // the muted key's release leaves pitch 61 sounding

    r.keyOff (62);
    EXPECT_EQ (r.block(), (std::vector<std::pair<bool, int>> { { false, 61 } }));
    EXPECT_TRUE (r.handler.soundingNotes.empty());
}

TEST (ZuMidiFX_ScalerEngine, SwitchedOffLeavesNotesAndTakesNothingOver)
{
    ScaleRig r;
    r.model.isContain ("fx_scale_onoff", 0.0f);
    r.model.setNewScaleWithString ("SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    r.run();
    // The flag stays up, so the new map is still waiting; once taken over it would turn 61 into
    // 60.
    EXPECT_TRUE (r.model.mapChanged.load());
    EXPECT_EQ (r.mapped (61), 61);
}

/*
 * Feeds hand-made note lists to the harmonizer engine and checks the transposed copies it appends.
 * Settings enter through the data model, and the engine adopts them only in a block with no key
 * held, after which two more blocks add no copies. A test therefore changes settings, settles the
 * rig, queues notes and runs one block. Copies of played notes land in harmA, while copies of
 * generated notes and echoes join the list their source came from. Lists persist between blocks,
 * so tests running several blocks with fresh input clear them first.
 */
#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "midifx/MidiFxHarmonizerData.h"
#include "midifx/ZuMidiFX_HarmonizerEngine.h"

namespace
{
struct Harmonizer : MidiFxBlockLists
{
    // Must stay declared before the engine, which is built from it: members are constructed in
    // this order and destroyed in reverse.
    MidiFxHarmonizerData data;
    ZuMidiFX_HarmonizerEngine engine { data };

    Harmonizer()
    {
        data.createParamMap();
        // The reserved room matters, because the engine adds copies only while a list has spare
        // capacity. Without it an unreserved harmA would stay empty.
        events.reserve (64);
        gen.reserve (64);
        harmA.reserve (64);
        harmB.reserve (64);
    }

    // A failed ASSERT here leaves only this helper; the calling test is marked failed but runs on.
    void set (const char* id, float value) { ASSERT_TRUE (data.isContain (id, value)); }

    // Keeps the reserved capacity, and leaves the held keys alone because they decide whether new
    // settings may be adopted.
    void clearLists()
    {
        events.clear(); gen.clear(); harmA.clear(); harmB.clear();
    }

    void block()
    {
        runUnit (engine);
    }

    /** Takes the model's voices over and runs the two quiet blocks after it. */
    void settle()
    {
        clearLists();
        // A key still held would postpone the take-over and leave the old voices active.
        held.clear();
        for (int i = 0; i < 3; ++i)
            block();
    }

    void noteOn (int pitch, float velocity, int position = 10, int noteId = 1)
    {
        events.emplace_back (pitch, pitch, velocity, false, position, noteId, true);
    }
};

TEST (MidiFxHarmonizerData, ListsEveryVoiceWithItsCompanionsAndStoresOnlyTheRows)
{
    MidiFxHarmonizerData data;
    data.createParamMap();

    // One power switch plus 6 voices x 2 values x 5 ids (the value and two source/depth pairs)
    // makes 61. Each voice spans 10 ids, so voice 6 starts at 1 + 5 x 10 = 51.
    ASSERT_EQ (data.ids.size(), 61);
    EXPECT_EQ (data.ids[0], "fx_harm_onoff");
    EXPECT_EQ (data.ids[1], "fx_harm_pshift1");
    EXPECT_EQ (data.ids[2], "fx_harm_pshift1_modsrc1");
    EXPECT_EQ (data.ids[3], "fx_harm_pshift1_moddep1");
    EXPECT_EQ (data.ids[6], "fx_harm_vel1");
    EXPECT_EQ (data.ids[51], "fx_harm_pshift6");
    EXPECT_EQ (data.ids[60], "fx_harm_vel6_moddep2");
    EXPECT_EQ (data.unitTree.getType().toString(), "MidiFX_Harmonizer");

    // Cleared so that a later true can only come from the calls below.
    data.newData = false;
    data.isContain ("fx_harm_onoff", 0.0f);
    EXPECT_FALSE (data.unitOn);
    EXPECT_FALSE (data.newData);   // the power switch alone needs no take-over

    data.isContain ("fx_harm_pshift3", 7.0f);
    data.isContain ("fx_harm_vel3", 0.5f);
    data.isContain ("fx_harm_vel3_modsrc2", 9.0f);
    EXPECT_FLOAT_EQ (data.pitchShift[2], 7.0f);
    EXPECT_FLOAT_EQ (data.voiceVel[2], 0.5f);
    EXPECT_TRUE (data.newData);
    EXPECT_FALSE (data.isContain ("fx_chance_ch", 1.0f));

    data.updateVtState();
    EXPECT_FLOAT_EQ ((float) data.unitTree.getProperty ("fx_harm_pshift3"), 7.0f);
    // Voice 1 was never set here, so its default is written out as well.
    EXPECT_FLOAT_EQ ((float) data.unitTree.getProperty ("fx_harm_vel1"), 1.0f);
    EXPECT_FALSE (data.unitTree.hasProperty ("fx_harm_onoff"));
}

TEST (ZuMidiFX_HarmonizerEngine, DefaultsAddNothing)
{
    Harmonizer h;
    // A velocity factor alone makes no voice: with its shift still at 0, voice 2 would only double
    // the source.
    h.set ("fx_harm_vel2", 2.0f);
    h.settle();
    h.noteOn (60, 0.8f);
    h.block();
    EXPECT_TRUE (h.harmA.empty());
    EXPECT_EQ (h.events.size(), 1u);
}

TEST (ZuMidiFX_HarmonizerEngine, ClampsPitchAndVelocity)
{
    struct Case { float shift, factor; int pitch; float velocity; int expPitch; float expVelocity; };
    // Row by row: 120 + 12 = 132 is capped at 127, and 10 - 36 = -26 is raised to 0. In the third,
    // 0.8 x 2 = 1.6 is capped at 1. In the last, 0.05 x 0.01 = 0.0005 is raised to 0.001, so the
    // copy does not end up with velocity 0, the mark of a dropped note.
    const Case cases[] {
        { 12.0f, 1.0f, 120, 0.5f, 127, 0.5f },
        { -36.0f, 1.0f, 10, 0.5f, 0, 0.5f },
        { 4.9f, 2.0f, 60, 0.8f, 64, 1.0f },        // shift truncates toward zero
        { -4.9f, 0.01f, 60, 0.05f, 56, 0.001f },
    };

    for (const auto& c : cases)
    {
        Harmonizer h;
        h.set ("fx_harm_pshift1", c.shift);
        h.set ("fx_harm_vel1", c.factor);
        h.settle();
        h.noteOn (c.pitch, c.velocity, 33, 7);
        h.block();
        ASSERT_EQ (h.harmA.size(), 1u) << c.shift;
        EXPECT_EQ (h.harmA[0].pitch, c.expPitch);
        EXPECT_FLOAT_EQ (h.harmA[0].velocity, c.expVelocity);
        EXPECT_EQ (h.harmA[0].position, 33);
        EXPECT_EQ (h.harmA[0].noteId, 7);
    }
}

TEST (ZuMidiFX_HarmonizerEngine, ChordGetsItsVoicesGroupedPerNote)
{
    Harmonizer h;
    h.set ("fx_harm_pshift1", 4.0f);
    h.set ("fx_harm_pshift3", 7.0f);
    h.settle();

    h.noteOn (60, 0.5f, 0, 1);
    h.noteOn (64, 0.5f, 0, 2);
    h.noteOn (67, 0.5f, 0, 3);
    h.events.emplace_back (50, 50, 0.0f, false, 5, 9, false);    // note-off: no harmonies
    h.noteOn (-1, 0.5f, 0, 4);                                    // muted earlier in the chain
    h.noteOn (70, 0.5f, -1, 5);                                   // outside the block
    h.block();

    // Copies run note by note, then by voice number; voice 2 has no shift and is skipped. Pitch 71
    // appears twice, as 64 + 7 and 67 + 4, and both stay because they belong to different note
    // ids.
    const std::vector<std::pair<int, int>> expected { { 64, 1 }, { 67, 1 }, { 68, 2 }, { 71, 2 }, { 71, 3 }, { 74, 3 } };
    ASSERT_EQ (h.harmA.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (h.harmA[i].pitch, expected[i].first);
        EXPECT_EQ (h.harmA[i].noteId, expected[i].second);
    }
    EXPECT_EQ (h.events.size(), 6u);   // the sources stay as they were
    EXPECT_EQ (std::get<NoteEvent::pitch> (h.events[0]), 60);
}

TEST (ZuMidiFX_HarmonizerEngine, EqualShiftsGiveEqualCopies)
{
    Harmonizer h;
    h.set ("fx_harm_pshift1", 3.0f);
    h.set ("fx_harm_pshift2", 3.0f);
    h.settle();
    h.noteOn (60, 0.5f);
    h.block();
    // Copies are not merged by pitch, even when they share one source note.
    ASSERT_EQ (h.harmA.size(), 2u);
    EXPECT_EQ (h.harmA[0].pitch, 63);
    EXPECT_EQ (h.harmA[1].pitch, 63);
}

TEST (ZuMidiFX_HarmonizerEngine, GeneratedAndEchoNotesAreCopiedOnceInTheirOwnLists)
{
    Harmonizer h;
    h.set ("fx_harm_pshift1", 12.0f);
    h.set ("fx_harm_pshift2", -12.0f);
    h.settle();

    h.gen.push_back ({ 60, 0.6f, 3, 11, true });
    h.gen.push_back ({ 62, 0.6f, 4, 12, false });   // a step's end is not copied
    h.harmB.push_back ({ 70, 0.4f, 8, 5000 });
    h.harmB.push_back ({ 70, 0.4f, -1, 5001 });      // not voiced, so not copied
    h.block();

    // Two sources plus two copies of the first. The copies are appended to the list being read, so
    // the engine must stop at the original entries or it would transpose its own output again.
    ASSERT_EQ (h.gen.size(), 4u);
    EXPECT_EQ (h.gen[2].pitch, 72);
    EXPECT_EQ (h.gen[3].pitch, 48);
    EXPECT_EQ (h.gen[3].noteId, 11);
    EXPECT_EQ (h.gen[3].position, 3);
    EXPECT_TRUE (h.gen[3].noteOn);

    ASSERT_EQ (h.harmB.size(), 4u);
    EXPECT_EQ (h.harmB[2].pitch, 82);
    EXPECT_EQ (h.harmB[3].pitch, 58);
    EXPECT_EQ (h.harmB[3].noteId, 5000);
    EXPECT_TRUE (h.harmA.empty());
}

TEST (ZuMidiFX_HarmonizerEngine, NoteDroppedEarlierInTheChainGetsNoHarmonies)
{
    Harmonizer h;
    h.set ("fx_harm_pshift1", 7.0f);
    h.settle();
    // Velocity 0 marks a dropped note even though the event is still flagged as a note-on; all
    // three input lists follow this rule.
    h.noteOn (60, 0.0f);
    h.gen.push_back ({ 60, 0.0f, 3, 11, true });
    h.harmB.push_back ({ 60, 0.0f, 3, 5000 });
    h.block();
    EXPECT_TRUE (h.harmA.empty());
    EXPECT_EQ (h.gen.size(), 1u);
    EXPECT_EQ (h.harmB.size(), 1u);
}

TEST (ZuMidiFX_HarmonizerEngine, NewVoicesWaitForAllKeysUpThenPauseTwoBlocks)
{
    Harmonizer h;
    h.set ("fx_harm_pshift1", 4.0f);
    h.settle();

    // A key is held: the change waits and the old voice keeps harmonizing.
    h.held.emplace_back (60, 1);
    // Stored in the model at once, but the engine keeps shift 4 while the key is down: 62 + 4 =
    // 66.
    h.set ("fx_harm_pshift1", 5.0f);
    for (int i = 0; i < 3; ++i)
    {
        h.clearLists();
        h.noteOn (62, 0.5f);
        h.block();
        ASSERT_EQ (h.harmA.size(), 1u);
        EXPECT_EQ (h.harmA[0].pitch, 66);
    }

    // Every key up: the take-over block and the next two add nothing, the third does.
    h.held.clear();
    std::vector<size_t> added;
    for (int i = 0; i < 5; ++i)
    {
        h.clearLists();
        h.noteOn (62, 0.5f);
        h.block();
        added.push_back (h.harmA.size());
    }
    EXPECT_EQ (added, (std::vector<size_t> { 0, 0, 0, 1, 1 }));
    EXPECT_EQ (h.harmA[0].pitch, 67);
}

TEST (ZuMidiFX_HarmonizerEngine, SwitchedOffAddsNothingButStillTakesOver)
{
    Harmonizer h;
    h.set ("fx_harm_onoff", 0.0f);
    h.set ("fx_harm_pshift1", 4.0f);

    h.block();                 // takes the voice over although off
    EXPECT_FALSE (h.data.newData);

    // These blocks also use up the pause that follows a take-over, so the first block after
    // switching on already harmonizes.
    for (int i = 0; i < 4; ++i)
    {
        h.clearLists();
        h.noteOn (60, 0.5f);
        h.block();
        EXPECT_TRUE (h.harmA.empty());
    }

    h.set ("fx_harm_onoff", 1.0f);
    h.clearLists();
    h.noteOn (60, 0.5f);
    h.block();
    ASSERT_EQ (h.harmA.size(), 1u);
    EXPECT_EQ (h.harmA[0].pitch, 64);
}

TEST (ZuMidiFX_HarmonizerEngine, FullListsStopGrowingInsteadOfAllocating)
{
    Harmonizer h;
    for (int n = 1; n <= 6; ++n)
        h.set (("fx_harm_pshift" + juce::String (n)).toRawUTF8(), (float) n);
    h.settle();

    HarmNoteList small;
    small.reserve (4);
    for (int i = 0; i < 3; ++i)
        h.noteOn (60 + i, 0.5f, 0, i);
    // Called directly so that the small list can stand in for harmA. Three notes with six voices
    // ask for 18 copies and only 4 fit; an unchanged capacity shows that nothing was reallocated.
    h.engine.processMidiFx (h.out, h.handler, h.events, h.held, h.gen, small, h.idsA, h.harmB, h.idsB, 24000.0, 1, 512);
    EXPECT_EQ (small.size(), 4u);
    EXPECT_EQ (small.capacity(), 4u);
}

TEST (ZuMidiFX_HarmonizerEngine, NonFiniteSettingsLeaveTheVoiceSilent)
{
    Harmonizer h;
    h.set ("fx_harm_pshift1", std::numeric_limits<float>::quiet_NaN());
    h.set ("fx_harm_pshift2", 1.0e9f);
    h.set ("fx_harm_pshift3", 5.0f);
    h.set ("fx_harm_vel3", std::numeric_limits<float>::infinity());
    EXPECT_TRUE (h.engine.prepareHarmPitchVel());   // the huge shift still makes a voice
    h.settle();
    h.noteOn (60, 0.5f);
    h.block();
    // Only voice 2 sounds, its huge shift clamped to 127. The NaN shift and the infinite velocity
    // factor each silence their own voice without affecting the others.
    ASSERT_EQ (h.harmA.size(), 1u);
    EXPECT_EQ (h.harmA[0].pitch, 127);
}
} // namespace

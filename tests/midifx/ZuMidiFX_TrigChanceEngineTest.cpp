/*
 * Checks which note-ons the chance unit drops, in the event list, the generated notes and both
 * harmony lists. A note is a target if its pitch lies between the low and high limits and its
 * pitch class is switched on; the chance value then decides whether it is kept. A dropped note
 * stays on its list with velocity 0, so the tests count zero velocities. Most cases set the chance
 * to 0, which makes the outcome certain and leaves only the choice of targets to be tested.
 */
#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "midifx/MidiFxNoteChanceData.h"
#include "midifx/ZuMidiFX_TrigChanceEngine.h"

namespace
{
struct NoteChance : MidiFxBlockLists
{
    MidiFxNoteChanceData data;
    ZuMidiFX_TrigChanceEngine engine { data };

    NoteChance() { data.createParamMap(); }

    // ASSERT_TRUE only leaves this function, so after an unknown ID the test is marked as failed
    // but keeps running.
    void set (const juce::String& id, float value) { ASSERT_TRUE (data.isContain (id, value)); }

    void block()
    {
        // The lists are not emptied afterwards, so a second call processes the same records again.
        runUnit (engine);
    }

    /** One note-on of every pitch 0..127, in every list. */
    void fillAllPitches()
    {
        for (int p = 0; p < 128; ++p)
        {
            // The velocity must not be 0 here, since 0 is what the helpers below count as dropped.
            events.emplace_back (p, p, 0.5f, false, 0, p, true);
            gen.push_back ({ p, 0.5f, 0, p, true });
            harmA.push_back ({ p, 0.5f, 0, p });
            harmB.push_back ({ p, 0.5f, 0, 4000 + p });
        }
    }

    /** Pitches whose note-on was dropped, checked to agree across the four lists. */
    std::vector<int> droppedPitches() const
    {
        // Reads the event list alone; the tests compare the other three through droppedIn. The
        // result follows list order, so it is ascending after fillAllPitches.
        std::vector<int> result;
        for (const auto& e : events)
            if (std::get<NoteEvent::velocity> (e) == 0.0f)
                result.push_back (std::get<NoteEvent::pitch> (e));
        return result;
    }

    size_t droppedIn (const GenNoteList& list) const
    {
        return (size_t) std::count_if (list.begin(), list.end(), [] (auto& n) { return n.velocity == 0.0f; });
    }

    size_t droppedIn (const HarmNoteList& list) const
    {
        return (size_t) std::count_if (list.begin(), list.end(), [] (auto& n) { return n.velocity == 0.0f; });
    }
};

std::vector<int> allPitches()
{
    std::vector<int> result;
    for (int p = 0; p < 128; ++p)
        result.push_back (p);
    return result;
}

TEST (MidiFxNoteChanceData, ListsRowsWithCompanionsAndStoresOnlyTheRows)
{
    MidiFxNoteChanceData data;
    data.createParamMap();

    // One switch, three rows of a value with four companions, and twelve keys: 1 + 3 * 5 + 12 =
    // 28. The rows therefore start at 1, 6 and 11, and the keys at 16.
    ASSERT_EQ (data.ids.size(), 28);
    EXPECT_EQ (data.ids[0], "fx_chance_onoff");
    EXPECT_EQ (data.ids[1], "fx_chance_ch");
    EXPECT_EQ (data.ids[3], "fx_chance_ch_modsrc2");
    EXPECT_EQ (data.ids[4], "fx_chance_ch_moddep1");
    EXPECT_EQ (data.ids[6], "fx_chance_tarhi");
    EXPECT_EQ (data.ids[11], "fx_chance_tarlo");
    EXPECT_EQ (data.ids[16], "fx_chance_tarkey1");
    EXPECT_EQ (data.ids[27], "fx_chance_tarkey12");
    EXPECT_EQ (data.unitTree.getType().toString(), "MidiFX_Chance");

    data.isContain ("fx_chance_ch", 0.25f);
    // The companion ID is accepted but must not overwrite the 0.25 stored just before.
    data.isContain ("fx_chance_ch_moddep2", 0.9f);
    data.isContain ("fx_chance_tarhi", 0.75f);
    data.isContain ("fx_chance_tarlo", 0.125f);
    EXPECT_FLOAT_EQ (data.chance, 0.25f);
    EXPECT_FLOAT_EQ (data.targetHi, 0.75f);
    EXPECT_FLOAT_EQ (data.targetLo, 0.125f);
    EXPECT_FALSE (data.targetKeysChanged);

    data.isContain ("fx_chance_tarkey5", 0.0f);
    // Key IDs count from 1 and the array from 0, so tarkey5 is entry 4.
    EXPECT_FALSE (data.targetKeys[4]);
    EXPECT_TRUE (data.targetKeysChanged);

    data.isContain ("fx_chance_onoff", 0.0f);
    EXPECT_FALSE (data.unitOn);

    data.updateVtState();
    EXPECT_DOUBLE_EQ ((double) data.unitTree.getProperty ("fx_chance_ch"), 0.25);
    EXPECT_FALSE ((bool) data.unitTree.getProperty ("fx_chance_tarkey5"));
    EXPECT_TRUE ((bool) data.unitTree.getProperty ("fx_chance_tarkey1"));
    // The switch was written above, yet it is not part of the unit's saved state.
    EXPECT_FALSE (data.unitTree.hasProperty ("fx_chance_onoff"));
}

TEST (ZuMidiFX_TrigChanceEngine, TargetsRangeAndPitchClassesAtChanceZero)
{
    struct Case { const char* name; float lo, hi; int onlyKey; std::vector<int> dropped; };

    std::vector<int> octaveC;
    for (int p = 0; p < 128; p += 12)
        octaveC.push_back (p);

    // The limits are fractions of 127, rounded down: 0.5 gives 63, 0.3 gives 38 and 0.45 gives 57.
    // Class E then leaves 40 and 52, because 28 and 64 lie outside. A low limit above the high one
    // selects nothing.
    const Case cases[] {
        { "whole range", 0.0f, 1.0f, -1, allPitches() },
        { "one pitch", 0.5f, 0.5f, -1, { 63 } },
        { "reversed range", 0.8f, 0.2f, -1, {} },
        { "pitch class C only", 0.0f, 1.0f, 0, octaveC },
        { "class E in 0.3..0.45", 0.3f, 0.45f, 4, { 40, 52 } },   // 38 .. 57 inclusive
    };

    for (const auto& c : cases)
    {
        NoteChance u;
        u.set ("fx_chance_ch", 0.0f);
        u.set ("fx_chance_tarlo", c.lo);
        u.set ("fx_chance_tarhi", c.hi);
        // With onlyKey at -1 the keys keep their defaults, which are all on.
        if (c.onlyKey >= 0)
            for (int k = 0; k < 12; ++k)
                u.set ("fx_chance_tarkey" + juce::String (k + 1), k == c.onlyKey ? 1.0f : 0.0f);

        u.fillAllPitches();
        u.block();

        EXPECT_EQ (u.droppedPitches(), c.dropped) << c.name;
        EXPECT_EQ (u.droppedIn (u.gen), c.dropped.size()) << c.name;
        EXPECT_EQ (u.droppedIn (u.harmA), c.dropped.size()) << c.name;
        EXPECT_EQ (u.droppedIn (u.harmB), c.dropped.size()) << c.name;
    }
}

TEST (ZuMidiFX_TrigChanceEngine, DefaultsChangeNothing)
{
    NoteChance u;
    // Repeated because drops are random: a default slightly below certainty could pass a single
    // block unnoticed.
    for (int i = 0; i < 20; ++i)
    {
        u.fillAllPitches();
        u.block();
        EXPECT_TRUE (u.droppedPitches().empty());
        EXPECT_EQ (u.droppedIn (u.gen) + u.droppedIn (u.harmA) + u.droppedIn (u.harmB), 0u);
        u.events.clear(); u.gen.clear(); u.harmA.clear(); u.harmB.clear();
    }
}

TEST (ZuMidiFX_TrigChanceEngine, NoteOffsAndUnvoicedRecordsAreNeverTouched)
{
    NoteChance u;
    // At chance 0 with the default range and keys, an eligible note would be dropped for certain,
    // so whatever survives was skipped on purpose.
    u.set ("fx_chance_ch", 0.0f);
    u.events.emplace_back (60, 60, 0.5f, false, 0, 1, false);    // note-off
    u.events.emplace_back (61, 61, 0.5f, false, -1, 2, true);    // negative position
    u.gen.push_back ({ 60, 0.5f, 0, 3, false });                  // generated note-off
    u.gen.push_back ({ 60, 0.5f, 0, -1, true });                  // negative id
    u.harmA.push_back ({ 60, 0.5f, 0, -1 });
    u.harmB.push_back ({ -1, 0.5f, 0, 4000 });                    // muted pitch
    u.block();

    EXPECT_TRUE (u.droppedPitches().empty());
    EXPECT_EQ (u.droppedIn (u.gen) + u.droppedIn (u.harmA) + u.droppedIn (u.harmB), 0u);
    EXPECT_EQ (std::get<NoteEvent::pitch> (u.events[0]), 60);
}

TEST (ZuMidiFX_TrigChanceEngine, HalfChanceDropsAboutHalf)
{
    NoteChance u;
    u.set ("fx_chance_ch", 0.5f);

    size_t dropped = 0, total = 0;
    for (int i = 0; i < 40; ++i)
    {
        // Emptied before each fill, or notes dropped in earlier blocks would be counted again.
        u.events.clear(); u.gen.clear(); u.harmA.clear(); u.harmB.clear();
        u.fillAllPitches();
        u.block();
        dropped += u.droppedPitches().size() + u.droppedIn (u.gen) + u.droppedIn (u.harmA) + u.droppedIn (u.harmB);
        total += 4 * 128;
    }

    // 20480 draws: six standard deviations are about 0.021 of the total.
    const double share = (double) dropped / (double) total;
    // The tolerance is wider than that spread, so a failure points to a biased draw and not to
    // ordinary luck.
    EXPECT_NEAR (share, 0.5, 0.03);
}

TEST (ZuMidiFX_TrigChanceEngine, KeyChangesAreTakenOverWhileOff)
{
    NoteChance u;
    u.set ("fx_chance_ch", 0.0f);
    u.set ("fx_chance_onoff", 0.0f);
    // Starts at 1 and so leaves tarkey1, pitch class C, as the only key still on.
    for (int k = 1; k < 12; ++k)
        u.set ("fx_chance_tarkey" + juce::String (k + 1), 0.0f);

    u.fillAllPitches();
    u.block();
    EXPECT_TRUE (u.droppedPitches().empty());   // off: nothing changes
    // Unlike the chance itself, the key table is taken over even while the unit is off, and the
    // flag is cleared.
    EXPECT_FALSE (u.data.targetKeysChanged);

    // Back on: only the C pitches are targets, so the engine took the keys over while off.
    u.set ("fx_chance_onoff", 1.0f);
    // The notes of the block above are still on the lists with their velocities unchanged, so no
    // new fill is needed.
    u.block();
    const auto dropped = u.droppedPitches();
    // The C pitches run from 0 to 120 in steps of 12, which makes eleven.
    ASSERT_EQ (dropped.size(), 11u);
    for (int p : dropped)
        EXPECT_EQ (p % 12, 0);
}

TEST (ZuMidiFX_TrigChanceEngine, BadSettingsStayQuiet)
{
    NoteChance u;
    u.set ("fx_chance_ch", std::numeric_limits<float>::quiet_NaN());
    u.set ("fx_chance_tarlo", -5.0f);
    u.set ("fx_chance_tarhi", 100000.0f);
    u.fillAllPitches();
    u.block();
    // A chance that is not a number drops nothing, even though the oversized limits cover the
    // whole pitch range.
    EXPECT_TRUE (u.droppedPitches().empty());

    u.set ("fx_chance_ch", -1.0f);
    u.set ("fx_chance_tarlo", std::numeric_limits<float>::quiet_NaN());
    u.block();
    // A negative chance acts like 0. With NaN as the low limit and 100000 as the high one, the
    // range still covers 0 to 127, so the notes left from the first run are all dropped.
    EXPECT_EQ (u.droppedPitches(), allPitches());
}
} // namespace

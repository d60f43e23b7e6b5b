/*
 * Checks the filter model's two sides: parameters stored by ID, with modulation flags derived from
 * them, and the display state that follows those parameters. The parameter tests compare a flat
 * map of fields before and after changes. The display tests set a known state, raise a tick
 * through timer 0 and run the idle update, which moves the display toward the parameters and sets
 * displayChanged. Display state is shared under displayLock, and the tests hold that lock on a
 * second thread to show that parameter changes and idle updates do not wait for it.
 */
#include <gtest/gtest.h>

#include "model/FilterData.h"
#include "plugin/Vantor_ParamProfile.h"

#include <future>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "tests/model/CatalogueDefaults.h"

namespace
{
using Fields = std::map<std::string, double>;
using DisplayState = FilterData::DisplayState;

// Turns the parameter fields and their flags into named numbers, with "1." or "2." in front for
// the two filters. Display state and the display flags are left out, so tests that care about
// those compare them separately.
Fields fieldsOf (const FilterData& m)
{
    Fields f;
    f["route"] = m.synth_filter_route;
    f["parabal"] = m.synth_filter_parabal;
    f["parabal_moddep1"] = m.synth_filter_parabal_moddep1;
    f["parabal_moddep2"] = m.synth_filter_parabal_moddep2;
    f["parabal_modsrc1"] = m.synth_filter_parabal_modsrc1;
    f["parabal_modsrc2"] = m.synth_filter_parabal_modsrc2;
    f["parabal_modActive"] = m.synth_filter_parabal_modActive;
    f["cflink"] = m.synth_filter_cflink;
    f["cflink_moddep1"] = m.synth_filter_cflink_moddep1;
    f["cflink_moddep2"] = m.synth_filter_cflink_moddep2;
    f["cflink_modsrc1"] = m.synth_filter_cflink_modsrc1;
    f["cflink_modsrc2"] = m.synth_filter_cflink_modsrc2;
    // Cutoff and cflink keep a flag per slot besides the combined one; parabal, reso and modenv
    // have the combined flag alone.
    f["cflink_slotActive1"] = m.synth_filter_cflink_slotActive[0];
    f["cflink_slotActive2"] = m.synth_filter_cflink_slotActive[1];
    f["cflink_modActive"] = m.synth_filter_cflink_modActive;

    for (size_t n = 0; n < 2; ++n)
    {
        const auto& u = m.filter[n];
        const auto k = [n] (const char* name) { return std::to_string (n + 1) + "." + name; };
        f[k ("type")] = u.synth_filterN_type;
        f[k ("pole")] = u.synth_filterN_pole;
        f[k ("cf")] = u.synth_filterN_cf;
        f[k ("cf_moddep1")] = u.synth_filterN_cf_moddep1;
        f[k ("cf_moddep2")] = u.synth_filterN_cf_moddep2;
        f[k ("cf_moddep3")] = u.synth_filterN_cf_moddep3;
        f[k ("cf_modsrc1")] = u.synth_filterN_cf_modsrc1;
        f[k ("cf_modsrc2")] = u.synth_filterN_cf_modsrc2;
        f[k ("cf_modsrc3")] = u.synth_filterN_cf_modsrc3;
        f[k ("cf_slotActive1")] = u.synth_filterN_cf_slotActive[0];
        f[k ("cf_slotActive2")] = u.synth_filterN_cf_slotActive[1];
        f[k ("cf_slotActive3")] = u.synth_filterN_cf_slotActive[2];
        f[k ("cf_modActive")] = u.synth_filterN_cf_modActive;
        f[k ("reso")] = u.synth_filterN_reso;
        f[k ("reso_moddep1")] = u.synth_filterN_reso_moddep1;
        f[k ("reso_moddep2")] = u.synth_filterN_reso_moddep2;
        f[k ("reso_modsrc1")] = u.synth_filterN_reso_modsrc1;
        f[k ("reso_modsrc2")] = u.synth_filterN_reso_modsrc2;
        f[k ("reso_modActive")] = u.synth_filterN_reso_modActive;
        f[k ("modenv")] = u.synth_filterN_modenv;
        f[k ("modenv_moddep1")] = u.synth_filterN_modenv_moddep1;
        f[k ("modenv_moddep2")] = u.synth_filterN_modenv_moddep2;
        f[k ("modenv_modsrc1")] = u.synth_filterN_modenv_modsrc1;
        f[k ("modenv_modsrc2")] = u.synth_filterN_modenv_modsrc2;
        f[k ("modenv_modActive")] = u.synth_filterN_modenv_modActive;
        f[k ("key")] = u.synth_filterN_key;
        f[k ("drive")] = u.synth_filterN_drive;
        f[k ("envsrc")] = u.synth_filterN_envsrc;
        f[k ("osc1in")] = u.synth_filterN_osc1in;
        f[k ("osc2in")] = u.synth_filterN_osc2in;
        f[k ("osc3in")] = u.synth_filterN_osc3in;
        f[k ("noizin")] = u.synth_filterN_noizin;
    }
    return f;
}

// Holds the display lock on another thread, as the editor's display does while it copies.
struct LockHolder
{
    // Starts the thread and returns once it holds the lock, so code after the declaration can
    // count on the lock being taken. A second thread is needed because a juce::CriticalSection
    // lets its owner enter again, so a try from the same thread would succeed.
    explicit LockHolder (juce::CriticalSection& lock)
        : thread ([&lock, this]
                  {
                      const juce::ScopedLock sl (lock);
                      // Signalled after the lock is taken; earlier, the test could run on while
                      // the lock was still free.
                      held.set_value();
                      release.get_future().wait();
                  })
    {
        held.get_future().wait();
    }

    ~LockHolder()
    {
        // Lets the thread leave its scope and then joins it, so the lock is free again once the
        // holder's block ends.
        release.set_value();
        thread.join();
    }

    // Must stay above the thread: members are initialised in this order, and the thread uses both
    // promises as soon as it starts.
    std::promise<void> held, release;
    std::thread thread;
};

struct FilterDataTest : ::testing::Test
{
    FilterDataTest() { m.createParamMap(); }

    FilterData m;
};

TEST_F (FilterDataTest, ListsSixtyThreeIdsInDecodingOrder)
{
    // Two filters of 26 IDs and 11 shared ones: 2 * 26 + 11 = 63. Filter 2 starts at 26 and the
    // shared IDs at 52.
    ASSERT_EQ (m.ids.size(), FilterData::numIds);

    const char* filter1[] = {
        "synth_filter1_type",           "synth_filter1_pole",           "synth_filter1_cf",
        "synth_filter1_cf_modsrc1",     "synth_filter1_cf_modsrc2",     "synth_filter1_cf_modsrc3",
        "synth_filter1_cf_moddep1",     "synth_filter1_cf_moddep2",     "synth_filter1_cf_moddep3",
        "synth_filter1_reso",           "synth_filter1_reso_modsrc1",   "synth_filter1_reso_modsrc2",
        "synth_filter1_reso_moddep1",   "synth_filter1_reso_moddep2",   "synth_filter1_modenv",
        "synth_filter1_modenv_modsrc1", "synth_filter1_modenv_modsrc2", "synth_filter1_modenv_moddep1",
        "synth_filter1_modenv_moddep2", "synth_filter1_key",            "synth_filter1_drive",
        "synth_filter1_osc1in",         "synth_filter1_osc2in",         "synth_filter1_osc3in",
        "synth_filter1_noizin",         "synth_filter1_envsrc",
    };
    const char* shared[] = {
        "synth_filter_route",          "synth_filter_parabal",        "synth_filter_parabal_modsrc1",
        "synth_filter_parabal_modsrc2", "synth_filter_parabal_moddep1", "synth_filter_parabal_moddep2",
        "synth_filter_cflink",         "synth_filter_cflink_modsrc1", "synth_filter_cflink_modsrc2",
        "synth_filter_cflink_moddep1", "synth_filter_cflink_moddep2",
    };

    for (int i = 0; i < 26; ++i)
    {
        EXPECT_EQ (m.ids[i], filter1[i]) << "position " << i;
        // Both filters have the same layout, so filter 2's ID is filter 1's with the number
        // changed, 26 places on.
        EXPECT_EQ (m.ids[i + 26], juce::String (filter1[i]).replace ("filter1", "filter2")) << "position " << i + 26;
    }
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (m.ids[52 + i], shared[i]) << "position " << 52 + i;
}

TEST_F (FilterDataTest, ConstructionValues)
{
    // Neither the ID list nor the catalogue is applied here, so these are the values of a bare
    // model. The cutoff of 0.9, for one, differs from both catalogue defaults.
    const FilterData fresh;
    EXPECT_EQ (fresh.synth_filter_parabal, 0.5f);
    EXPECT_EQ (fresh.synth_filter_route, 0);
    EXPECT_EQ (fresh.synth_filter_cflink, 0.0f);

    for (const auto& f : fresh.filter)
    {
        EXPECT_EQ (f.synth_filterN_cf, 0.9f);
        EXPECT_EQ (f.synth_filterN_type, 0);
        EXPECT_TRUE (f.synth_filterN_osc1in && f.synth_filterN_osc2in && f.synth_filterN_osc3in && f.synth_filterN_noizin);
    }

    // The display draws at once, before any engine has run.
    EXPECT_EQ (fresh.filter[0].displayState, (DisplayState { 0, 1.0f, 0.0f, 0 }));
    // A display state holds the mode code, the cutoff, the resonance and the filter's index, in
    // that order. The first cutoff shown is 1.0 although the parameter starts at 0.9.
    EXPECT_EQ (fresh.filter[1].displayState, (DisplayState { 0, 1.0f, 0.0f, 1 }));
    EXPECT_TRUE (fresh.displayChanged);
    EXPECT_FALSE (fresh.displayTick);
    EXPECT_TRUE (fresh.savedCurvePaths[0].isEmpty() && fresh.savedCurvePaths[1].isEmpty());
}

TEST_F (FilterDataTest, CatalogueDefaultsFillEveryField)
{
    EXPECT_TRUE (vantor::test::passCatalogueDefaults (m).isEmpty());   // every listed ID has a catalogue row

    // Starts from the construction values and lists the fields whose catalogue default is given
    // separately; all others must come out as constructed.
    auto expected = fieldsOf (FilterData {});
    expected["1.type"] = 1;   expected["1.pole"] = 2; expected["1.envsrc"] = 1; expected["1.cf"] = 1.0;
    expected["2.type"] = 0;   expected["2.pole"] = 2; expected["2.envsrc"] = 1; expected["2.cf"] = 0.0;
    EXPECT_EQ (fieldsOf (m), expected);
}

TEST_F (FilterDataTest, StoringRules)
{
    struct Case { const char* id; float value; const char* field; double stored; };
    // Each row changes one field from its construction value. The selectors start out on, so 0.5
    // has to turn one off, while 0.51 leaves it on.
    const Case cases[] = {
        { "synth_filter1_type", 2.9f, "1.type", 2 },             // whole numbers truncate
        { "synth_filter2_pole", 2.9f, "2.pole", 2 },
        { "synth_filter1_envsrc", 3.5f, "1.envsrc", 3 },
        { "synth_filter_route", 1.0f, "route", 1 },
        { "synth_filter1_osc1in", 0.5f, "1.osc1in", 0 },         // selectors are on only above 0.5
        { "synth_filter2_noizin", 0.5f, "2.noizin", 0 },
        { "synth_filter2_osc3in", 0.51f, "2.osc3in", 1 },
        { "synth_filter1_cf", 0.25f, "1.cf", 0.25f },
        { "synth_filter2_reso", 0.6f, "2.reso", 0.6f },
        { "synth_filter1_modenv", -0.7f, "1.modenv", -0.7f },
        { "synth_filter2_key", 0.4f, "2.key", 0.4f },
        { "synth_filter1_drive", 0.8f, "1.drive", 0.8f },
        { "synth_filter_parabal", 0.1f, "parabal", 0.1f },
        { "synth_filter_cflink", -0.3f, "cflink", -0.3f },
        { "synth_filter2_cf_modsrc3", 12.7f, "2.cf_modsrc3", 12 }, // a source without depth is no modulation
        { "synth_filter1_reso_moddep2", 0.5f, "1.reso_moddep2", 0.5f },
        { "synth_filter_parabal_modsrc2", 4.0f, "parabal_modsrc2", 4 },
        { "synth_filter_cflink_moddep1", -1.0f, "cflink_moddep1", -1.0f },
    };

    for (const auto& c : cases)
    {
        FilterData model;
        model.createParamMap();
        // Taken before the change, so the comparison also fails if the store touches another field
        // or sets a flag.
        auto expected = fieldsOf (model);
        expected[c.field] = c.stored;

        EXPECT_TRUE (model.isContain (c.id, c.value)) << c.id;
        EXPECT_EQ (fieldsOf (model), expected) << c.id << " = " << c.value;
    }
}

// Each row applies changes to a fresh model and lists the flags that are set afterwards;
// every other slot flag must be clear.
TEST_F (FilterDataTest, SlotFlagsFollowSourceAndDepth)
{
    struct Case
    {
        std::vector<std::pair<const char*, float>> changes;
        std::vector<const char*> setFlags;
    };
    // A slot is active when its source, cut to a whole number, and its depth are both not 0; the
    // sign of the depth does not matter. In the last row a source of 0.5 is cut to 0, so no flag
    // is set.
    const Case cases[] = {
        { { { "synth_filter1_cf_modsrc1", 5.0f }, { "synth_filter1_cf_moddep1", 0.5f } },
          { "1.cf_slotActive1", "1.cf_modActive" } },
        { { { "synth_filter1_cf_modsrc1", 5.0f }, { "synth_filter1_cf_moddep1", 0.5f }, { "synth_filter1_cf_moddep1", 0.0f } },
          {} },   // depth back to 0 while the source stays 5
        { { { "synth_filter2_cf_modsrc3", 9.0f }, { "synth_filter2_cf_moddep3", -0.2f },
            { "synth_filter2_cf_modsrc2", 3.0f }, { "synth_filter2_cf_moddep2", 0.1f }, { "synth_filter2_cf_moddep2", 0.0f } },
          { "2.cf_slotActive3", "2.cf_modActive" } },   // the third slot alone keeps the cutoff modulated
        { { { "synth_filter1_reso_modsrc2", 1.0f }, { "synth_filter1_reso_moddep2", 0.3f } }, { "1.reso_modActive" } },
        { { { "synth_filter2_modenv_moddep1", 0.3f }, { "synth_filter2_modenv_modsrc1", 23.0f } }, { "2.modenv_modActive" } },
        { { { "synth_filter_parabal_modsrc1", 2.0f }, { "synth_filter_parabal_moddep1", 1.0f } }, { "parabal_modActive" } },
        { { { "synth_filter_cflink_modsrc2", 8.0f }, { "synth_filter_cflink_moddep2", -0.5f } },
          { "cflink_slotActive2", "cflink_modActive" } },
        { { { "synth_filter_cflink_modsrc1", 0.5f }, { "synth_filter_cflink_moddep1", 0.5f } }, {} },   // source truncates to none
    };

    for (const auto& c : cases)
    {
        FilterData model;
        model.createParamMap();
        for (const auto& [id, value] : c.changes)
            model.setParamVal (id, value);

        auto fields = fieldsOf (model);
        const auto where = ::testing::Message() << c.changes.size() << " changes ending with " << c.changes.back().first;
        for (const auto* flag : c.setFlags)
        {
            EXPECT_EQ (fields[flag], 1.0) << flag << ", " << where;
            // Erased once checked, so the loop below can demand 0 of each flag that is left.
            fields.erase (flag);
        }
        for (const auto& [name, value] : fields)
        {
            // Matches the per-slot flags and the combined ones, since both kinds of key contain
            // "Active".
            if (name.find ("Active") != std::string::npos)
            {
                EXPECT_EQ (value, 0.0) << name << ", " << where;
            }
        }
    }
}

TEST_F (FilterDataTest, SwitchingAFilterOffClearsItsDisplayModeOnly)
{
    // The two filters get different values throughout, so a change made to the wrong filter or the
    // wrong element shows.
    m.filter[1].displayState = { 5, 0.3f, 0.2f, 1 };
    m.filter[0].displayState = { 2, 0.4f, 0.1f, 0 };
    // A new model starts with this flag raised, so it has to be lowered before the test can see it
    // being set.
    m.displayChanged = false;

    m.setParamVal ("synth_filter2_type", 3.0f);   // a type other than off leaves the display alone
    EXPECT_FALSE (m.displayChanged);
    EXPECT_EQ (m.filter[1].displayState, (DisplayState { 5, 0.3f, 0.2f, 1 }));

    m.setParamVal ("synth_filter2_type", 0.0f);
    EXPECT_TRUE (m.displayChanged);
    // Only the mode code goes to 0. Cutoff, resonance and index stay as they were, and filter 1 is
    // untouched.
    EXPECT_EQ (m.filter[1].displayState, (DisplayState { 0, 0.3f, 0.2f, 1 }));
    EXPECT_EQ (m.filter[0].displayState, (DisplayState { 2, 0.4f, 0.1f, 0 }));
}

TEST_F (FilterDataTest, SwitchOffWhileTheDisplayHoldsTheLockIsFinishedByTheTimer)
{
    // A new model has type 0, so the filter is switched on first to make the later 0 a real
    // switch-off.
    m.setParamVal ("synth_filter1_type", 1.0f);
    m.filter[0].displayState = { 3, 0.5f, 0.5f, 0 };
    m.displayChanged = false;

    {
        const LockHolder display (m.displayLock);
        // The lock is released only at the end of this block, so a call that waited for it would
        // hang the test here.
        m.setParamVal ("synth_filter1_type", 0.0f);   // must not wait for the lock
        EXPECT_EQ (m.filter[0].synth_filterN_type, 0);
    }
    // The type is already 0, but the display still shows mode 3: the lock could not be had, so
    // that part was put off.
    EXPECT_EQ (std::get<0> (m.filter[0].displayState), 3);
    EXPECT_FALSE (m.displayChanged);

    // The lock is free now, so the timer can do the postponed step: mode 0 with cutoff and
    // resonance kept, and the flag raised.
    m.timerCallback (0);
    EXPECT_EQ (m.filter[0].displayState, (DisplayState { 0, 0.5f, 0.5f, 0 }));
    EXPECT_TRUE (m.displayChanged);
}

TEST_F (FilterDataTest, TimerZeroRaisesTheDisplayTick)
{
    // Timer 1 comes first to show that the tick belongs to timer 0 alone.
    m.timerCallback (1);
    EXPECT_FALSE (m.displayTick);
    m.timerCallback (0);
    EXPECT_TRUE (m.displayTick);
}

TEST_F (FilterDataTest, ModeCodes)
{
    // Rows are types, columns are poles. Types 1 and 3 have a code for each pole setting, type 2
    // has code 4 whatever the pole, and type 0 has code 0.
    const int expected[4][3] = { { 0, 0, 0 }, { 1, 2, 3 }, { 4, 4, 4 }, { 5, 6, 7 } };
    for (int type = 0; type < 4; ++type)
        for (int pole = 0; pole < 3; ++pole)
            EXPECT_EQ (FilterData::modeCodeOf (type, pole), expected[type][pole]) << type << "/" << pole;

    // A type or pole outside the table gives 0, the same code as a filter that is off, instead of
    // reading past its end.
    EXPECT_EQ (FilterData::modeCodeOf (1, 3), 0);
    EXPECT_EQ (FilterData::modeCodeOf (3, -1), 0);
    EXPECT_EQ (FilterData::modeCodeOf (4, 0), 0);
}

TEST_F (FilterDataTest, IdleDisplayMovesHalfwayPerTickUntilItSettles)
{
    // Type 1 with pole 2 is mode 3, which the display state below already shows, as it does the
    // resonance of 0.5. That leaves the cutoff as the one value that has to move.
    m.setParamVal ("synth_filter1_type", 1.0f);
    m.setParamVal ("synth_filter1_pole", 2.0f);
    m.setParamVal ("synth_filter1_cf", 0.8f);
    m.setParamVal ("synth_filter1_reso", 0.5f);
    m.filter[0].displayState = { 3, 0.4f, 0.5f, 0 };
    // 0.9 and type 0 are filter 2's construction values, so its display has nowhere to go and must
    // stay still.
    m.filter[1].displayState = { 0, 0.9f, 0.0f, 1 };   // filter 2 already at its parameter values
    m.displayChanged = false;

    m.runIdleDisplayUpdate();   // no tick, no update
    EXPECT_EQ (std::get<1> (m.filter[0].displayState), 0.4f);

    // Each tick covers half the distance to 0.8: (0.4 + 0.8) / 2 = 0.6, then 0.7, then 0.75.
    for (const float cutoff : { 0.6f, 0.7f, 0.75f })
    {
        m.timerCallback (0);
        m.runIdleDisplayUpdate();
        // The update uses up the tick, so one timer call gives one step however often the update
        // runs.
        EXPECT_FALSE (m.displayTick);
        // Reads the flag and lowers it in one go, so the next round has to raise it again by
        // itself.
        EXPECT_TRUE (m.displayChanged.exchange (false));
        EXPECT_FLOAT_EQ (std::get<1> (m.filter[0].displayState), cutoff);
        EXPECT_EQ (std::get<0> (m.filter[0].displayState), 3);
        EXPECT_EQ (std::get<2> (m.filter[0].displayState), 0.5f);
        EXPECT_EQ (m.filter[1].displayState, (DisplayState { 0, 0.9f, 0.0f, 1 }));
    }

    // Halving the distance reaches the parameter value in float; from then on ticks change nothing.
    for (int tick = 0; tick < 40; ++tick)
    {
        // The distance left is about 0.05. Twenty halvings bring it below the spacing of floats
        // near 0.8, so 40 ticks are ample.
        m.timerCallback (0);
        m.runIdleDisplayUpdate();
    }
    // Lowered so that a tick which changes nothing can be seen not to raise it.
    m.displayChanged = false;
    const auto settled = m.filter[0].displayState;
    m.timerCallback (0);
    m.runIdleDisplayUpdate();
    EXPECT_EQ (m.filter[0].displayState, settled);
    EXPECT_FALSE (m.displayChanged);

    // A pending change raised by another writer survives an idle update that changes nothing.
    m.displayChanged = true;
    m.timerCallback (0);
    m.runIdleDisplayUpdate();
    EXPECT_TRUE (m.displayChanged);
}

TEST_F (FilterDataTest, IdleDisplayFollowsTheLinkAndClampsTheCutoff)
{
    // Type 3 with pole 0 is mode 5, which the display already shows, leaving the cutoff and the
    // index to be corrected.
    m.setParamVal ("synth_filter2_type", 3.0f);
    m.setParamVal ("synth_filter2_pole", 0.0f);
    m.setParamVal ("synth_filter2_cf", 0.9f);
    m.setParamVal ("synth_filter_cflink", 1.0f);
    m.filter[1].displayState = { 5, 0.8f, 0.0f, 0 };   // a wrong filter index is corrected too

    m.timerCallback (0);
    m.runIdleDisplayUpdate();
    // The limit is applied after the halfway step. From 0.8, a target first cut to 1.0 would give
    // 0.9; here the link lifts the target so far that the step itself passes 1.0 and is cut there.
    EXPECT_EQ (m.filter[1].displayState, (DisplayState { 5, 1.0f, 0.0f, 1 }));
}

TEST_F (FilterDataTest, IdleDisplayNeverWaitsForTheDisplay)
{
    // The display starts at a cutoff of 1.0, so 0.2 makes sure an update has something to change.
    m.setParamVal ("synth_filter1_cf", 0.2f);
    const auto before = m.filter[0].displayState;

    m.timerCallback (0);
    {
        const LockHolder display (m.displayLock);
        // Must return although the lock is taken: the holder lets go only at the end of this
        // block.
        m.runIdleDisplayUpdate();
        EXPECT_TRUE (m.displayTick);   // kept for the next block
    }
    EXPECT_EQ (m.filter[0].displayState, before);

    // No new timer call is made. The tick kept from before is enough for this update to go through
    // once the lock is free.
    m.runIdleDisplayUpdate();
    EXPECT_FALSE (m.displayTick);
    EXPECT_NE (m.filter[0].displayState, before);
}

TEST_F (FilterDataTest, UnlistedIdsInvalidKindsAndNonFiniteValuesChangeNothing)
{
    // Starts with one modulated cutoff slot, so flags that are wrongly cleared show as well as
    // flags wrongly set.
    m.setParamVal ("synth_filter1_cf_modsrc2", 6.0f);
    m.setParamVal ("synth_filter1_cf_moddep2", 0.4f);
    const auto before = fieldsOf (m);

    EXPECT_FALSE (m.isContain ("synth_filter3_type", 1.0f));
    // parabal has two slots, so a third source is unknown to the model even though the cutoffs
    // have one.
    EXPECT_FALSE (m.isContain ("synth_filter_parabal_modsrc3", 1.0f));
    // IDs must match in full; a trailing space makes this one unknown.
    EXPECT_FALSE (m.isContain ("synth_filter1_cf ", 1.0f));
    // A listed ID is recognised even when its value is refused, so the answer is true while the
    // depth stays at 0.4.
    EXPECT_TRUE (m.isContain ("synth_filter1_cf_moddep2", std::numeric_limits<float>::quiet_NaN()));
    // Infinity cannot be converted to an int in C++ with a defined result, so it has to be dropped
    // before the type is cut to a whole number.
    m.setParamVal ("synth_filter1_type", std::numeric_limits<float>::infinity());
    // Calls with an argument out of range must leave the stored flags alone, including the cutoff
    // flags set at the start.
    m.updateModActiveStates (0, 2);
    m.updateModActiveStates (1, -1);
    m.updateModActiveStates (5, 0);
    m.updateModActiveStates (0);

    EXPECT_EQ (fieldsOf (m), before);
}
} // namespace

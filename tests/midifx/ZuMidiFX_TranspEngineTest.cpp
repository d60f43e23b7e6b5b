/*
 * Sends transpose values through the model by ID and checks the semitone shift the engine takes
 * over in its next block and adds to the note pitches.
 */
#include <gtest/gtest.h>
#include "MidiFxTestRig.h"
#include "midifx/ZuMidiFX_TranspEngine.h"
#include "midifx/MidiFxTranspData.h"

#include <limits>

namespace
{
struct TranspRig : MidiFxBlockLists
{
    MidiFxTranspData model;
    ZuMidiFX_TranspEngine engine { model };

    TranspRig() { model.createParamMap(); }

    void run() { runUnit (engine); }
};
} // namespace

TEST (ZuMidiFX_TranspEngine, IdListAndStoredValues)
{
    MidiFxTranspData model;
    model.createParamMap();
    EXPECT_EQ (model.ids.size(), 7);
    EXPECT_EQ (model.ids[1], "fx_tp");
    EXPECT_EQ (model.ids[6], "fx_tp_midictrl");
    EXPECT_EQ (model.unitTree.getType().toString(), "MidiFX_Transpose");
    model.isContain ("fx_tp_midictrl", 1.0f);
    EXPECT_TRUE (model.midiControl);
    // The control switch is stored without raising the flag that announces a new shift.
    EXPECT_FALSE (model.changed.load());
}

TEST (ZuMidiFX_TranspEngine, ShiftTakenOverFromTheValue)
{
    struct Case { float value; int shift; };
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. The shift stays within
    // -12..12; NaN and a value too large for an int both end at the lower limit.
    for (const auto c : { Case { 3.0f, 3 }, Case { -12.0f, -12 }, Case { 2.9f, 2 }, Case { -2.9f, -2 }, Case { 40.0f, 12 },
                          Case { 3.0e10f, -12 }, Case { std::numeric_limits<float>::quiet_NaN(), -12 } })
    {
        TranspRig r;
        r.model.isContain ("fx_tp", c.value);
        r.run();
        EXPECT_EQ (r.engine.getShift(), c.shift) << c.value;
    }
}

TEST (ZuMidiFX_TranspEngine, MinusTwelveOnKeyFiveSoundsZero)
{
    TranspRig r;
    r.model.isContain ("fx_tp", -12.0f);
    r.run();
    r.events.emplace_back (5, 5, 0.8f, false, 0, 1, true);
    r.events.emplace_back (100, 100, 0.8f, false, 7, 2, true);
    r.run();
    // 5 - 12 = -7 is raised to 0, while 100 - 12 = 88 needs no limit.
    EXPECT_EQ (std::get<NoteEvent::pitch> (r.events[0]), 0);
    EXPECT_EQ (std::get<NoteEvent::pitch> (r.events[1]), 88);
}

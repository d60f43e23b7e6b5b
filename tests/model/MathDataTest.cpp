/*
 * Drives the math model by parameter ID and checks the sources, the operator and the active state
 * that its two units end up with. Values arrive as floats and are stored as integers, and the
 * active state follows from the stored sources. The fixture builds the ID list first, because
 * isContain finds nothing without it; the table test makes a new model per row instead, so that
 * rows cannot affect each other.
 */
#include <gtest/gtest.h>

#include "model/MathData.h"
#include "plugin/Vantor_ParamProfile.h"

#include <limits>
#include <utility>
#include <vector>
#include "tests/model/CatalogueDefaults.h"

namespace
{
struct MathDataTest : ::testing::Test
{
    MathDataTest() { m.createParamMap(); }

    MathData m;
};

TEST_F (MathDataTest, ListsEightIdsInDecodingOrder)
{
    const juce::StringArray expected { "math1_onoff", "math1_src1", "math1_src2", "math1_op",
                                       "math2_onoff", "math2_src1", "math2_src2", "math2_op" };
    EXPECT_EQ (m.ids, expected);
}

TEST_F (MathDataTest, CatalogueDefaultsLeaveBothUnitsIdle)
{
    EXPECT_TRUE (vantor::test::passCatalogueDefaults (m).isEmpty());   // every listed ID has a catalogue row

    for (const auto& u : m.mathUnits)
    {
        EXPECT_EQ (u.mathN_src1, 0);
        EXPECT_EQ (u.mathN_src2, 0);
        EXPECT_EQ (u.mathN_op, 0);
        EXPECT_FALSE (u.unitActive);
        EXPECT_EQ (u.displayValue, 0.0f);
    }
}

// Each row is a sequence of changes applied to a fresh model, then the state of the unit.
TEST_F (MathDataTest, SourcesDecideWhetherAUnitIsActive)
{
    struct Case
    {
        std::vector<std::pair<const char*, float>> changes;
        int unit, src1, src2, op;
        bool active;
    };
    // Activity follows the stored integer, not the float passed in: 0.9 becomes source 0 and
    // leaves the unit idle, while 21.9 becomes 21 and activates it. An operator without a source
    // does not activate a unit.
    const Case cases[] = {
        { { { "math1_src1", 5.0f } }, 0, 5, 0, 0, true },
        { { { "math1_src1", 5.0f }, { "math1_src1", 0.0f } }, 0, 0, 0, 0, false },
        { { { "math1_src2", 3.0f } }, 0, 0, 3, 0, true },
        { { { "math2_src1", 21.9f } }, 1, 21, 0, 0, true },                          // truncated
        { { { "math2_src1", 0.9f } }, 1, 0, 0, 0, false },                           // truncates to "none"
        { { { "math2_op", 2.7f } }, 1, 0, 0, 2, false },
        { { { "math1_src1", 4.0f }, { "math1_onoff", 0.0f } }, 0, 4, 0, 0, true },   // on/off stores nothing
        { { { "math2_onoff", 1.0f } }, 1, 0, 0, 0, false },
    };

    for (const auto& c : cases)
    {
        MathData model;
        model.createParamMap();
        // The changes go into one model in the order given, so a later one can undo an earlier
        // one, as when source 5 is followed by 0.
        for (const auto& [id, value] : c.changes)
            EXPECT_TRUE (model.isContain (id, value)) << id;

        const auto& u = model.mathUnits[(size_t) c.unit];
        // With two units, 1 - unit picks the one that the row must leave alone.
        const auto& other = model.mathUnits[(size_t) (1 - c.unit)];
        const auto where = ::testing::Message() << c.changes.back().first << " (" << c.changes.size() << " changes)";
        EXPECT_EQ (u.mathN_src1, c.src1) << where;
        EXPECT_EQ (u.mathN_src2, c.src2) << where;
        EXPECT_EQ (u.mathN_op, c.op) << where;
        EXPECT_EQ (u.unitActive, c.active) << where;
        EXPECT_FALSE (other.unitActive) << where;
        EXPECT_EQ (other.mathN_src1 + other.mathN_src2 + other.mathN_op, 0) << where;
    }
}

TEST_F (MathDataTest, UnlistedIdsAndNonFiniteValuesChangeNothing)
{
    m.setParamVal ("math1_src1", 7.0f);

    EXPECT_FALSE (m.isContain ("math3_src1", 1.0f));
    EXPECT_FALSE (m.isContain ("macro1", 1.0f));
    EXPECT_TRUE (m.isContain ("math1_src1", std::numeric_limits<float>::quiet_NaN()));

    EXPECT_EQ (m.mathUnits[0].mathN_src1, 7);
    EXPECT_TRUE (m.mathUnits[0].unitActive);
    EXPECT_FALSE (m.mathUnits[1].unitActive);
}
} // namespace

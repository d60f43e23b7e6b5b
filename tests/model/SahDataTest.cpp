/*
 * Checks how SahData takes parameter values by ID: which IDs it lists, what it holds before and
 * after the catalogue defaults, how a float is converted for each field, and which input leaves it
 * alone. The fixture builds the ID map first. The storing tests then feed values through isContain
 * or setParamVal and compare a snapshot of the fields, so a write to the wrong field shows up as
 * well as a missing one.
 */
#include <gtest/gtest.h>

#include "model/SahData.h"
#include "plugin/Vantor_ParamProfile.h"

#include <limits>
#include <map>
#include <string>
#include "tests/model/CatalogueDefaults.h"

namespace
{
using Fields = std::map<std::string, double>;

// Widens the fields to double so that one map comparison covers switches, whole numbers and
// floats. Widening keeps the float's rounding: 0.15f becomes about 0.150000006, so expected values
// need the f suffix to match. displayValue and modDisplayChanged are not in the map and need
// checks of their own.
Fields fieldsOf (const SahData& m)
{
    return { { "onoff", m.sah_onoff },   { "mode", m.sah_mode },     { "source", m.sah_source },
             { "trig", m.sah_trig },     { "bipolar", m.sah_bipolar }, { "oneshot", m.sah_oneshot },
             { "sync", m.sah_sync },     { "rate", m.sah_rate },     { "offset", m.sah_offset },
             { "fade", m.sah_fade },     { "delay", m.sah_delay },   { "smth", m.sah_smth },
             { "lev", m.sah_lev },       { "retrig", m.sah_retrig } };
}

struct SahDataTest : ::testing::Test
{
    SahDataTest() { m.createParamMap(); }

    juce::StringArray passCatalogueDefaults() { return vantor::test::passCatalogueDefaults (m); }

    SahData m;
};

TEST_F (SahDataTest, ListsFourteenIdsInDecodingOrder)
{
    const juce::StringArray expected { "sah_onoff", "sah_trig", "sah_bipolar", "sah_oneshot", "sah_source",
                                       "sah_sync",  "sah_rate", "sah_smth",    "sah_offset",  "sah_fade",
                                       "sah_lev",   "sah_mode", "sah_delay",   "sah_retrig" };
    EXPECT_EQ (m.ids, expected);
}

TEST_F (SahDataTest, ConstructionValuesThenCatalogueDefaults)
{
    const SahData fresh;
    EXPECT_TRUE (fresh.sah_onoff);
    EXPECT_EQ (fresh.sah_offset, 0.5f);
    EXPECT_EQ (fresh.sah_lev, 1.0f);
    EXPECT_EQ (fresh.displayValue.load(), 0.0f);
    EXPECT_FALSE (fresh.modDisplayChanged);

    EXPECT_TRUE (passCatalogueDefaults().isEmpty());   // every listed ID has a catalogue row

    // onoff was true after construction and is 0 here, so the defaults really overwrite what the
    // constructor set.
    const Fields expected { { "onoff", 0 }, { "mode", 0 },      { "source", 0 }, { "trig", 0 },
                            { "bipolar", 0 }, { "oneshot", 0 }, { "sync", 0 },   { "rate", 0.5f },
                            { "offset", 0.5f }, { "fade", 0 },  { "delay", 0 },  { "smth", 0 },
                            { "lev", 1 },     { "retrig", 0 } };
    EXPECT_EQ (fieldsOf (m), expected);
}

TEST_F (SahDataTest, StoringRules)
{
    struct Case { const char* id; float value; const char* field; double stored; };
    const Case cases[] = {
        { "sah_mode", 1.0f, "mode", 1 },          // twelfth ID, second field
        { "sah_source", 9.9f, "source", 9 },
        { "sah_trig", 1.2f, "trig", 1 },
        { "sah_sync", 3.0f, "sync", 3 },
        { "sah_onoff", 0.5f, "onoff", 0 },
        { "sah_bipolar", 0.51f, "bipolar", 1 },
        { "sah_oneshot", 1.0f, "oneshot", 1 },
        { "sah_retrig", 0.8f, "retrig", 1 },
        { "sah_rate", 0.15f, "rate", 0.15f },
        { "sah_smth", 0.25f, "smth", 0.25f },
        { "sah_offset", 0.9f, "offset", 0.9f },
        { "sah_fade", 0.35f, "fade", 0.35f },
        { "sah_lev", 0.45f, "lev", 0.45f },
        { "sah_delay", 0.55f, "delay", 0.55f },
    };

    for (const auto& c : cases)
    {
        // A new model per case keeps earlier stores out of the baseline. Its onoff starts true, so
        // 0.5 storing 0 is a visible change.
        SahData model;
        model.createParamMap();
        auto expected = fieldsOf (model);
        expected[c.field] = c.stored;

        EXPECT_TRUE (model.isContain (c.id, c.value)) << c.id;
        EXPECT_EQ (fieldsOf (model), expected) << c.id << " = " << c.value;
    }
}

TEST_F (SahDataTest, OnlyTheBipolarSwitchRaisesTheDisplayChangeFlag)
{
    for (const auto& id : m.ids)
        if (id != "sah_bipolar")
            m.setParamVal (id, 1.0f);
    EXPECT_FALSE (m.modDisplayChanged);

    m.setParamVal ("sah_bipolar", 0.0f);   // raised on every store, whatever the value
    EXPECT_TRUE (m.modDisplayChanged.exchange (false));
}

TEST_F (SahDataTest, UnlistedIdsAndNonFiniteValuesChangeNothing)
{
    passCatalogueDefaults();
    const auto before = fieldsOf (m);

    EXPECT_FALSE (m.isContain ("sah_gate", 1.0f));
    EXPECT_FALSE (m.isContain ("lfo1_rate", 1.0f));
    // True means only that the ID is listed; the value is still dropped. A stored NaN would fail
    // the last comparison, because NaN is unequal even to itself.
    EXPECT_TRUE (m.isContain ("sah_rate", std::numeric_limits<float>::quiet_NaN()));
    m.setParamVal ("sah_source", -std::numeric_limits<float>::infinity());

    EXPECT_EQ (fieldsOf (m), before);
}
} // namespace

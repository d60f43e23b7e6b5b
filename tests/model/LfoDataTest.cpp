/*
 * Checks the LFO part of the model by feeding it values through setParamVal and isContain and
 * reading the records back. createParamMap has to run first, because an ID is looked up in the
 * list it builds; the fixture does that before each test. The tests of stored values flatten the
 * records with fieldsOf, alter that snapshot by the expected change and compare whole maps, so a
 * value landing in a wrong field or record fails too. The display flag is not part of the snapshot
 * and has a test of its own.
 */
#include <gtest/gtest.h>

#include "model/LfoData.h"
#include "plugin/Vantor_ParamProfile.h"

#include <limits>
#include <map>
#include <string>
#include "tests/model/CatalogueDefaults.h"

namespace
{
using Fields = std::map<std::string, double>;

// Every parameter-fed field of the model, keyed "record.field", so a case can state the one
// field it changes and the comparison shows that nothing else moved.
Fields fieldsOf (const LfoData& m)
{
    Fields f;
    for (size_t n = 0; n < m.lfoUnits.size(); ++n)
    {
        const auto& u = m.lfoUnits[n];
        // Keys count records from 0 while the IDs count from 1, so lfo2_wave is found under
        // "1.wave".
        const auto k = [n] (const char* name) { return std::to_string (n) + "." + name; };
        // Switches, integers and floats all widen to double without loss, so whole maps can be
        // compared exactly.
        f[k ("onoff")] = u.lfoN_onoff;      f[k ("wave")] = u.lfoN_wave;      f[k ("trig")] = u.lfoN_trig;
        f[k ("bipolar")] = u.lfoN_bipolar;  f[k ("oneshot")] = u.lfoN_oneshot; f[k ("sync")] = u.lfoN_sync;
        f[k ("inv")] = u.lfoN_inv;          f[k ("squ")] = u.lfoN_squ;        f[k ("sat")] = u.lfoN_sat;
        f[k ("rate")] = u.lfoN_rate;        f[k ("ph")] = u.lfoN_ph;          f[k ("offset")] = u.lfoN_offset;
        f[k ("delay")] = u.lfoN_delay;      f[k ("fade")] = u.lfoN_fade;      f[k ("lev")] = u.lfoN_lev;
        f[k ("retrig")] = u.lfoN_retrig;
    }
    return f;
}

// GoogleTest builds a new fixture for each test, so no test sees values stored by another.
struct LfoDataTest : ::testing::Test
{
    LfoDataTest() { m.createParamMap(); }

    juce::StringArray passCatalogueDefaults() { return vantor::test::passCatalogueDefaults (m); }

    LfoData m;
};

TEST_F (LfoDataTest, ListsSixteenIdsPerRecordInDecodingOrder)
{
    ASSERT_EQ (m.ids.size(), 64);

    // A position is 16 times the zero-based record plus the offset within it: lfo3_onoff is 2 * 16
    // + 0 = 32 and lfo4_retrig is 3 * 16 + 15 = 63.
    const std::pair<int, const char*> spots[] = {
        { 0, "lfo1_onoff" }, { 1, "lfo1_trig" }, { 4, "lfo1_wave" }, { 9, "lfo1_rate" }, { 12, "lfo1_fade" },
        { 13, "lfo1_lev" },  { 14, "lfo1_delay" }, { 15, "lfo1_retrig" }, { 16, "lfo2_onoff" }, { 31, "lfo2_retrig" },
        { 32, "lfo3_onoff" }, { 63, "lfo4_retrig" },
    };
    for (const auto& [pos, id] : spots)
        EXPECT_EQ (m.ids[pos], id) << "position " << pos;

    m.createParamMap();   // a second call rebuilds, it does not append
    EXPECT_EQ (m.ids.size(), 64);
}

TEST_F (LfoDataTest, ConstructionValuesBeforeAnyDefault)
{
    // A separate object is needed here, since the fixture has already filled the ID list of its
    // own.
    const LfoData fresh;
    EXPECT_TRUE (fresh.ids.isEmpty());
    EXPECT_FALSE (fresh.traceRecording);

    for (const auto& u : fresh.lfoUnits)
    {
        EXPECT_TRUE (u.lfoN_onoff);
        EXPECT_EQ (u.lfoN_lev, 1.0f);
        EXPECT_EQ (u.lfoN_offset, 0.5f);
        EXPECT_EQ (u.lfoN_rate, 0.0f);
        EXPECT_FALSE (u.traceReady);
        EXPECT_TRUE (u.phaseTrace.empty());
        EXPECT_GE (u.phaseTrace.capacity(), (size_t) LfoData::traceCapacity);   // recording never reallocates
    }
}

TEST_F (LfoDataTest, CatalogueDefaultsFillLfoOneAndTwoOnly)
{
    const auto before = fieldsOf (m);
    const auto rowless = passCatalogueDefaults();

    // The records of LFO 3 and 4 name no parameter.
    ASSERT_EQ (rowless.size(), 32);
    for (const auto& id : rowless)
        EXPECT_TRUE (id.startsWith ("lfo3_") || id.startsWith ("lfo4_")) << id;

    // Starting from the earlier snapshot means the entries of LFO 3 and 4 must come out exactly as
    // they were.
    auto expected = before;
    for (const char* n : { "0.", "1." })
    {
        const std::string r (n);
        expected[r + "onoff"] = 1;   expected[r + "rate"] = 0.25f; expected[r + "offset"] = 0.5f;
        expected[r + "lev"] = 1;     expected[r + "wave"] = 0;     expected[r + "trig"] = 0;
        expected[r + "bipolar"] = 0; expected[r + "oneshot"] = 0;  expected[r + "sync"] = 0;
        expected[r + "inv"] = 0;     expected[r + "squ"] = 0;      expected[r + "sat"] = 0;
        expected[r + "ph"] = 0;      expected[r + "delay"] = 0;    expected[r + "fade"] = 0;
        expected[r + "retrig"] = 0;
    }
    EXPECT_EQ (fieldsOf (m), expected);
}

TEST_F (LfoDataTest, StoringRules)
{
    struct Case { const char* id; float value; const char* field; double stored; };
    const Case cases[] = {
        { "lfo2_wave", 3.7f, "1.wave", 3 },             // whole numbers truncate toward zero
        { "lfo1_trig", 1.0f, "0.trig", 1 },
        { "lfo2_sync", 2.99f, "1.sync", 2 },
        { "lfo1_onoff", 0.5f, "0.onoff", 0 },           // switches are on only above 0.5
        { "lfo1_bipolar", 0.51f, "0.bipolar", 1 },
        { "lfo2_oneshot", 1.0f, "1.oneshot", 1 },
        { "lfo1_inv", 0.9f, "0.inv", 1 },
        { "lfo2_squ", 0.6f, "1.squ", 1 },
        { "lfo1_sat", 1.0f, "0.sat", 1 },
        { "lfo2_retrig", 0.75f, "1.retrig", 1 },
        { "lfo1_rate", 0.33f, "0.rate", 0.33f },        // continuous values as they come
        { "lfo2_ph", 0.125f, "1.ph", 0.125f },
        { "lfo1_offset", 0.2f, "0.offset", 0.2f },
        { "lfo1_fade", 0.4f, "0.fade", 0.4f },
        { "lfo1_delay", 0.3f, "0.delay", 0.3f },        // its neighbour fade stays
        { "lfo2_lev", 0.0f, "1.lev", 0.0f },
        { "lfo3_rate", 0.7f, "2.rate", 0.7f },          // listed although no parameter feeds it
    };

    for (const auto& c : cases)
    {
        // A new model for each row keeps its expected map one field away from the start values,
        // whatever the rows before it stored.
        LfoData model;
        model.createParamMap();
        auto expected = fieldsOf (model);
        // A mistyped field name would add a key here, and the comparison would then fail on the
        // extra entry.
        expected[c.field] = c.stored;

        EXPECT_TRUE (model.isContain (c.id, c.value)) << c.id;
        EXPECT_EQ (fieldsOf (model), expected) << c.id << " = " << c.value;
    }
}

TEST_F (LfoDataTest, UnlistedIdsAndNonFiniteValuesChangeNothing)
{
    passCatalogueDefaults();
    const auto before = fieldsOf (m);

    EXPECT_FALSE (m.isContain ("lfo5_rate", 0.9f));
    EXPECT_FALSE (m.isContain ("LFO1_rate", 0.9f));   // exact comparison
    EXPECT_FALSE (m.isContain ("", 0.9f));
    m.setParamVal ("sah_rate", 0.9f);
    // The result tells whether the ID is listed, not whether the value was stored, so NaN for a
    // listed ID still returns true.
    EXPECT_TRUE (m.isContain ("lfo1_rate", std::numeric_limits<float>::quiet_NaN()));
    m.setParamVal ("lfo2_wave", std::numeric_limits<float>::infinity());

    EXPECT_EQ (fieldsOf (m), before);

    LfoData unmapped;
    EXPECT_FALSE (unmapped.isContain ("lfo1_rate", 0.9f));   // an empty list holds nothing
}
} // namespace

TEST_F (LfoDataTest, OnlyTheBipolarSwitchesRaiseTheDisplayChangeFlag)
{
    for (const auto& id : m.ids)
        if (! id.endsWith ("_bipolar"))
            m.setParamVal (id, 1.0f);
    EXPECT_FALSE (m.modDisplayChanged);

    for (auto id : { "lfo1_bipolar", "lfo2_bipolar" })
    {
        m.setParamVal (id, 0.0f);   // raised on every store, whatever the value
        // The exchange clears the flag as it reads it, so the second switch has to raise it again
        // by itself.
        EXPECT_TRUE (m.modDisplayChanged.exchange (false)) << id;
    }
}

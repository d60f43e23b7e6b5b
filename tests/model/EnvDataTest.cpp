/*
 * Checks how the envelope model turns parameter IDs and float values into the fields of its four
 * envelope records. Most tests flatten the model into a map of named numbers, pass values in by ID
 * and compare whole maps, so a value stored in the wrong place fails as surely as one not stored.
 * A stage's modActive flag is derived from its sources and depths, and is checked after sequences
 * of changes because the order they arrive in must not matter.
 */
#include <gtest/gtest.h>

#include "model/EnvData.h"
#include "plugin/Vantor_ParamProfile.h"

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "tests/model/CatalogueDefaults.h"

namespace
{
using Fields = std::map<std::string, double>;

// Turns the records into numbers under keys such as "2.sus_modsrc1", where the number is the
// record: 0 is the amp envelope, 1 to 3 are modenv1 to modenv3. Float, int and bool all fit a
// double exactly, so maps can be compared for equality.
Fields fieldsOf (const EnvData& m)
{
    Fields f;
    for (size_t n = 0; n < m.envelopes.size(); ++n)
    {
        const auto& e = m.envelopes[n];
        const auto k = [n] (const std::string& name) { return std::to_string (n) + "." + name; };
        f[k ("vel")] = e.vel;
        f[k ("ashape")] = e.ashape;
        f[k ("drshape")] = e.drshape;

        const auto stage = [&] (const char* s, float v, float d1, float d2, int s1, int s2, bool active)
        {
            const std::string p (s);
            f[k (p)] = v;             f[k (p + "_moddep1")] = d1; f[k (p + "_moddep2")] = d2;
            f[k (p + "_modsrc1")] = s1; f[k (p + "_modsrc2")] = s2; f[k (p + "_modActive")] = active;
        };
        stage ("atk", e.atk, e.atk_moddep1, e.atk_moddep2, e.atk_modsrc1, e.atk_modsrc2, e.atk_modActive);
        stage ("dec", e.dec, e.dec_moddep1, e.dec_moddep2, e.dec_modsrc1, e.dec_modsrc2, e.dec_modActive);
        stage ("sus", e.sus, e.sus_moddep1, e.sus_moddep2, e.sus_modsrc1, e.sus_modsrc2, e.sus_modActive);
        stage ("rel", e.rel, e.rel_moddep1, e.rel_moddep2, e.rel_modsrc1, e.rel_modsrc2, e.rel_modActive);
    }
    return f;
}

struct EnvDataTest : ::testing::Test
{
    EnvDataTest() { m.createParamMap(); }

    EnvData m;
};

TEST_F (EnvDataTest, ListsTwentyThreeIdsPerEnvelopeInDecodingOrder)
{
    // Four envelopes of 23 IDs each. An ID's position is envelope * 23 + item, and the model's
    // decoding relies on that order.
    ASSERT_EQ (m.ids.size(), 92);

    // Sample positions across all four blocks. For example 58 = 2 * 23 + 12: envelope 2, where sus
    // is item 10 and its second source item 12. The last is 3 * 23 + 22 = 91.
    const std::pair<int, const char*> spots[] = {
        { 0, "synth_ampenv_atk" },          { 1, "synth_ampenv_atk_modsrc1" }, { 2, "synth_ampenv_atk_modsrc2" },
        { 3, "synth_ampenv_atk_moddep1" },  { 4, "synth_ampenv_atk_moddep2" }, { 5, "synth_ampenv_dec" },
        { 10, "synth_ampenv_sus" },         { 15, "synth_ampenv_rel" },        { 19, "synth_ampenv_rel_moddep2" },
        { 20, "synth_ampenv_vel" },         { 21, "synth_ampenv_ashape" },     { 22, "synth_ampenv_drshape" },
        { 23, "synth_modenv1_atk" },        { 58, "synth_modenv2_sus_modsrc2" }, { 69, "synth_modenv3_atk" },
        { 91, "synth_modenv3_drshape" },
    };
    for (const auto& [pos, id] : spots)
        EXPECT_EQ (m.ids[pos], id) << "position " << pos;

    // The envelope type and loop rows belong to no model.
    for (const auto& id : m.ids)
        EXPECT_FALSE (id.endsWith ("_type") || id.endsWith ("_loop")) << id;
}

TEST_F (EnvDataTest, CatalogueDefaultsFillEveryField)
{
    EXPECT_TRUE (vantor::test::passCatalogueDefaults (m).isEmpty());   // every listed ID has a catalogue row

    for (size_t n = 0; n < m.envelopes.size(); ++n)
    {
        const auto& e = m.envelopes[n];
        // The amp envelope's defaults differ from the other three in decay and sustain alone.
        const bool amp = n == 0;
        EXPECT_EQ (e.vel, 0.0f);
        EXPECT_EQ (e.ashape, 0.5f);
        EXPECT_EQ (e.drshape, 0.5f);
        EXPECT_EQ (e.atk, 0.0f);
        EXPECT_EQ (e.dec, amp ? 0.5f : 0.35f) << n;
        EXPECT_EQ (e.sus, amp ? 1.0f : 0.35f) << n;
        EXPECT_EQ (e.rel, 0.2f);
    }

    // Every slot empty, no stage modulated.
    for (const auto& [name, value] : fieldsOf (m))
    {
        // Source, depth and modActive keys all contain "_mod"; the plain stage values and the
        // shapes do not.
        if (name.find ("_mod") != std::string::npos)
        {
            EXPECT_EQ (value, 0.0) << name;
        }
    }
}

TEST_F (EnvDataTest, StoringRules)
{
    struct Case { const char* id; float value; const char* field; double stored; };
    const Case cases[] = {
        { "synth_ampenv_atk", 0.3f, "0.atk", 0.3f },
        { "synth_modenv1_dec", 0.6f, "1.dec", 0.6f },
        { "synth_modenv2_sus", 0.9f, "2.sus", 0.9f },
        { "synth_modenv3_rel", 0.1f, "3.rel", 0.1f },
        { "synth_modenv2_sus_modsrc2", 13.9f, "2.sus_modsrc2", 13 },   // truncated; no depth yet, so no flag
        { "synth_ampenv_rel_modsrc1", 23.0f, "0.rel_modsrc1", 23 },
        { "synth_modenv1_atk_moddep2", -0.4f, "1.atk_moddep2", -0.4f },  // a depth alone is no modulation
        { "synth_ampenv_vel", 0.8f, "0.vel", 0.8f },
        { "synth_modenv1_ashape", 0.2f, "1.ashape", 0.2f },
        { "synth_modenv3_drshape", 0.7f, "3.drshape", 0.7f },        // record 3, item 22
    };

    for (const auto& c : cases)
    {
        EnvData model;
        model.createParamMap();
        // The expected state is a fresh model with one field replaced, so a store that also
        // touches another field or raises a flag fails the comparison.
        auto expected = fieldsOf (model);
        expected[c.field] = c.stored;

        EXPECT_TRUE (model.isContain (c.id, c.value)) << c.id;
        EXPECT_EQ (fieldsOf (model), expected) << c.id << " = " << c.value;
    }
}

// Each row applies changes to a fresh model and states the stage flag that results.
TEST_F (EnvDataTest, StageModulationIsActiveWhenASlotHasSourceAndDepth)
{
    struct Case
    {
        // Applied in the order given, since a flag has to be worked out again whichever of source
        // and depth changes last.
        std::vector<std::pair<const char*, float>> changes;
        const char* flag;
        bool active;
    };
    // A slot counts when its source, cut to a whole number, is not 0 and its depth is not 0; a
    // negative depth counts too. In the last row 0.99 is cut to source 0, so even a full depth
    // leaves the stage unmodulated.
    const Case cases[] = {
        { { { "synth_modenv2_sus_modsrc2", 13.9f }, { "synth_modenv2_sus_moddep2", 0.5f } }, "2.sus_modActive", true },
        { { { "synth_ampenv_atk_modsrc1", 5.0f }, { "synth_ampenv_atk_moddep1", 0.0f } }, "0.atk_modActive", false },
        { { { "synth_ampenv_atk_moddep1", 0.3f }, { "synth_ampenv_atk_modsrc1", 5.0f } }, "0.atk_modActive", true },
        { { { "synth_modenv1_dec_modsrc1", 8.0f }, { "synth_modenv1_dec_moddep1", -1.0f },
            { "synth_modenv1_dec_modsrc1", 0.0f } }, "1.dec_modActive", false },
        { { { "synth_modenv3_rel_modsrc1", 8.0f }, { "synth_modenv3_rel_moddep1", 0.2f },
            { "synth_modenv3_rel_modsrc2", 9.0f }, { "synth_modenv3_rel_moddep2", 0.2f },
            { "synth_modenv3_rel_moddep1", 0.0f } }, "3.rel_modActive", true },   // slot 2 still in use
        { { { "synth_modenv3_rel_modsrc2", 0.99f }, { "synth_modenv3_rel_moddep2", 1.0f } }, "3.rel_modActive", false },
    };

    for (const auto& c : cases)
    {
        EnvData model;
        model.createParamMap();
        for (const auto& [id, value] : c.changes)
            model.setParamVal (id, value);

        auto fields = fieldsOf (model);
        EXPECT_EQ (fields[c.flag], c.active ? 1.0 : 0.0) << c.flag << " after " << c.changes.back().first;

        // No other stage's flag moves.
        fields.erase (c.flag);
        // There are 4 * 4 = 16 stage flags. With the one under test erased, the other 15 must
        // still be clear.
        for (const auto& [name, value] : fields)
        {
            if (name.find ("modActive") != std::string::npos)
            {
                EXPECT_EQ (value, 0.0) << name;
            }
        }
    }
}

TEST_F (EnvDataTest, UnlistedIdsInvalidStagesAndNonFiniteValuesChangeNothing)
{
    // Starts from a stage that is modulated, so a call that wrongly cleared a flag would show up
    // as well as one that wrongly set it.
    m.setParamVal ("synth_ampenv_sus_modsrc1", 3.0f);
    m.setParamVal ("synth_ampenv_sus_moddep1", 0.5f);
    const auto before = fieldsOf (m);

    EXPECT_FALSE (m.isContain ("synth_ampenv_loop", 1.0f));
    EXPECT_FALSE (m.isContain ("synth_modenv1_type", 1.0f));
    EXPECT_FALSE (m.isContain ("synth_modenv4_atk", 1.0f));
    // The result tells whether the model lists the ID, not whether the value was stored: NaN is
    // dropped and the answer is still true.
    EXPECT_TRUE (m.isContain ("synth_ampenv_sus", std::numeric_limits<float>::quiet_NaN()));
    // Converting infinity to an int is undefined in C++, so a source value has to be refused
    // before it is cut to a whole number.
    m.setParamVal ("synth_ampenv_sus_modsrc1", std::numeric_limits<float>::infinity());
    // Envelopes and stages both run from 0 to 3, so 4 is one past the end and -1 one before the
    // start. Such calls must return without touching a record.
    m.updateModActiveStates (4, 0);
    m.updateModActiveStates (0, 4);
    m.updateModActiveStates (-1, -1);
    m.updateModActiveStates (2);

    EXPECT_EQ (fieldsOf (m), before);
}
} // namespace

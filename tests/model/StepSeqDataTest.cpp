/*
 * Checks the two ways data enters StepSeqData: single parameter values by ID, and whole envelope
 * tables handed over by an editor or restored from base-64 text. Parameter tests compare a
 * snapshot of the fields of all three units, so a store that lands in a neighbouring step or unit
 * is caught. Table tests follow the live table, its saved copy and the version counter together:
 * an accepted table changes all three, a refused one none. The last test runs a reader thread
 * against a writer to check that a version is never seen before the table it announces.
 */
#include <gtest/gtest.h>

#include "model/StepSeqData.h"
#include "plugin/Vantor_ParamProfile.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "tests/model/CatalogueDefaults.h"

namespace
{
using Fields = std::map<std::string, double>;
using Table = std::array<float, StepSeqData::envTableSize>;

// The table the engines read is made of atomics; tests compare its plain values.
Table plain (const std::array<RelaxedAtomic<float>, StepSeqData::envTableSize>& table)
{
    // Entries are read one at a time, so the result is a single shape only while nobody is writing
    // to the table.
    Table values;
    std::copy (table.begin(), table.end(), values.begin());
    return values;
}

// Keys carry a unit index from 0 but a step number from 1, while the parameter IDs count both from
// 1: stepseqmenv3_stepval32 is found under "2.step32". Each unit gives 17 named fields and 32
// steps, one fewer than its 50 IDs because the mode has no field here. Tables and versions are not
// in the map either.
Fields fieldsOf (const StepSeqData& m)
{
    Fields f;
    for (size_t n = 0; n < m.seqUnits.size(); ++n)
    {
        const auto& u = m.seqUnits[n];
        const auto k = [n] (const std::string& name) { return std::to_string (n) + "." + name; };
        f[k ("onoff")] = u.stepseqmenvN_onoff;           f[k ("trig")] = u.stepseqmenvN_trig;
        f[k ("bipolar")] = u.stepseqmenvN_bipolar;       f[k ("oneshot")] = u.stepseqmenvN_oneshot;
        f[k ("sustainonoff")] = u.stepseqmenvN_sustainonoff;
        f[k ("sustainpos")] = u.stepseqmenvN_sustainpos; f[k ("dir")] = u.stepseqmenvN_dir;
        f[k ("strt")] = u.stepseqmenvN_strt;             f[k ("end")] = u.stepseqmenvN_end;
        f[k ("sync")] = u.stepseqmenvN_sync;             f[k ("rate")] = u.stepseqmenvN_rate;
        f[k ("gate")] = u.stepseqmenvN_gate;             f[k ("shuffle")] = u.stepseqmenvN_shuffle;
        f[k ("delay")] = u.stepseqmenvN_delay;           f[k ("fade")] = u.stepseqmenvN_fade;
        f[k ("smth")] = u.stepseqmenvN_smth;             f[k ("retrig")] = u.stepseqmenvN_retrig;
        for (size_t s = 0; s < u.stepValues.size(); ++s)
            f[k ("step" + std::to_string (s + 1))] = u.stepValues[s];
    }
    return f;
}

// Rises from 0 to 1 as k / 1023, with everything below `lowest` lifted to it. With 0.5, entry 511
// (about 0.4995) becomes 0.5 and entry 512 (about 0.5005) is the first to keep its own value.
Table rampTable (float lowest)
{
    Table t;
    for (size_t k = 0; k < t.size(); ++k)
        t[k] = juce::jmax (lowest, (float) k / (float) (t.size() - 1));
    return t;
}

// Stricter than ==, which treats 0.0 and -0.0 as equal; here the stored bytes themselves have to
// match.
bool sameBits (const Table& a, const Table& b) { return std::memcmp (a.data(), b.data(), sizeof (Table)) == 0; }

// A text in the framework's base-64 form of `numBytes` bytes taken from `values`.
juce::String textOf (const float* values, size_t numBytes)
{
    // The form is the byte count in decimal, a dot, then the digits. The size is given in bytes,
    // not values, so that callers can also build texts that end in the middle of a float.
    return juce::MemoryBlock (values, numBytes).toBase64Encoding();
}

struct StepSeqDataTest : ::testing::Test
{
    StepSeqDataTest() { m.createParamMap(); }

    juce::StringArray passCatalogueDefaults() { return vantor::test::passCatalogueDefaults (m); }

    StepSeqData m;
};

TEST_F (StepSeqDataTest, ListsFiftyIdsPerUnitInDecodingOrder)
{
    // Three units of 50 IDs. ASSERT ends the test here on a wrong count, since the positions below
    // mean nothing for a list of another length.
    ASSERT_EQ (m.ids.size(), 150);

    // A position is 50 * (unit - 1) plus the offset within the unit, and step s has offset 14 + s.
    // Step 32 of unit 3 is therefore at 100 + 46 = 146.
    const std::pair<int, const char*> spots[] = {
        { 0, "stepseqmenv1_onoff" },   { 1, "stepseqmenv1_mode" },     { 2, "stepseqmenv1_trig" },
        { 5, "stepseqmenv1_dir" },     { 7, "stepseqmenv1_strt" },     { 8, "stepseqmenv1_end" },
        { 10, "stepseqmenv1_gate" },   { 14, "stepseqmenv1_smth" },    { 15, "stepseqmenv1_stepval1" },
        { 46, "stepseqmenv1_stepval32" }, { 47, "stepseqmenv1_sustainonoff" }, { 48, "stepseqmenv1_sustainpos" },
        { 49, "stepseqmenv1_retrig" }, { 50, "stepseqmenv2_onoff" },   { 100, "stepseqmenv3_onoff" },
        { 146, "stepseqmenv3_stepval32" }, { 149, "stepseqmenv3_retrig" },
    };
    for (const auto& [pos, id] : spots)
        EXPECT_EQ (m.ids[pos], id) << "position " << pos;
}

TEST_F (StepSeqDataTest, ConstructionValuesBeforeAnyDefault)
{
    // This model never gets createParamMap or the defaults, so what is checked comes from
    // construction alone.
    const StepSeqData fresh;
    EXPECT_EQ (StepSeqData::numUnits, 3);
    EXPECT_EQ (StepSeqData::envTableSize, 1024);
    EXPECT_FALSE (fresh.traceReady);
    EXPECT_FALSE (fresh.traceRecording);
    EXPECT_FALSE (fresh.modDisplayChanged);

    for (const auto& u : fresh.seqUnits)
    {
        EXPECT_TRUE (u.stepseqmenvN_onoff);
        EXPECT_EQ (u.stepseqmenvN_end, 15);
        EXPECT_EQ (u.stepseqmenvN_gate, 1.0f);
        EXPECT_EQ (u.stepseqmenvN_sustainpos, 0.5f);
        for (const float step : u.stepValues)
            EXPECT_EQ (step, 0.0f);
        Table floor;
        floor.fill (StepSeqData::minTableValue);
        EXPECT_EQ (plain (u.envTable), floor);          // the floor a restored table holds, so states round-trip
        EXPECT_EQ (u.envTableSaved, floor);
        EXPECT_EQ (u.tableVersion, 0);
        // Capacity is checked rather than size: the room is reserved up front, so a trace can grow
        // to traceCapacity entries without reallocating.
        EXPECT_GE (u.stepTrace.capacity(), (size_t) StepSeqData::traceCapacity);
        EXPECT_GE (u.envTrace.capacity(), (size_t) StepSeqData::traceCapacity);
    }
}

TEST_F (StepSeqDataTest, CatalogueDefaultsFillEveryFieldButTheGate)
{
    // The returned list names the IDs that have no catalogue row. The mode IDs are not among them,
    // so they do have rows even though no field here changes with them.
    const auto rowless = passCatalogueDefaults();
    EXPECT_EQ (rowless, (juce::StringArray { "stepseqmenv1_gate", "stepseqmenv2_gate", "stepseqmenv3_gate" }));

    Fields expected;
    // Names come from the snapshot and start at zero, so a field added to fieldsOf is expected to
    // default to 0 until it is given a value below.
    for (const auto& [name, value] : fieldsOf (m))
        expected[name] = 0.0;
    for (const char* unit : { "0.", "1.", "2." })
    {
        const std::string u (unit);
        expected[u + "onoff"] = u == "0." ? 1 : 0;   // units 2 and 3 start switched off
        expected[u + "end"] = 15;
        expected[u + "gate"] = 1;   // no parameter feeds it
        expected[u + "sustainpos"] = 0.5f;
        expected[u + "rate"] = 0.5f;
        expected[u + "shuffle"] = 0.5f;
        for (int s = 1; s <= 32; ++s)
            expected[u + "step" + std::to_string (s)] = 0.5f;
    }
    EXPECT_EQ (fieldsOf (m), expected);
}

TEST_F (StepSeqDataTest, StoringRules)
{
    struct Case { const char* id; float value; const char* field; double stored; };
    const Case cases[] = {
        { "stepseqmenv2_end", 15.9f, "1.end", 15 },             // whole numbers truncate
        { "stepseqmenv1_strt", 31.0f, "0.strt", 31 },
        { "stepseqmenv3_dir", 4.99f, "2.dir", 4 },
        { "stepseqmenv1_sync", 3.0f, "0.sync", 3 },
        { "stepseqmenv2_trig", 1.0f, "1.trig", 1 },
        { "stepseqmenv1_onoff", 0.5f, "0.onoff", 0 },           // switches are on only above 0.5
        { "stepseqmenv3_bipolar", 0.51f, "2.bipolar", 1 },
        { "stepseqmenv2_oneshot", 1.0f, "1.oneshot", 1 },
        { "stepseqmenv1_sustainonoff", 0.6f, "0.sustainonoff", 1 },
        { "stepseqmenv3_retrig", 1.0f, "2.retrig", 1 },
        { "stepseqmenv2_sustainpos", 0.3f, "1.sustainpos", 0.3f },
        { "stepseqmenv1_rate", 0.9f, "0.rate", 0.9f },
        { "stepseqmenv1_gate", 0.3f, "0.gate", 0.3f },          // listed, though the catalogue never sends it
        { "stepseqmenv2_shuffle", 0.2f, "1.shuffle", 0.2f },
        { "stepseqmenv3_delay", 0.4f, "2.delay", 0.4f },
        { "stepseqmenv1_fade", 0.45f, "0.fade", 0.45f },
        { "stepseqmenv2_smth", 0.55f, "1.smth", 0.55f },
        { "stepseqmenv1_stepval1", 0.125f, "0.step1", 0.125f },
        { "stepseqmenv3_stepval32", 0.25f, "2.step32", 0.25f },
        { "stepseqmenv2_stepval17", 1.0f, "1.step17", 1.0f },
    };

    for (const auto& c : cases)
    {
        // Each case starts from construction values, where onoff is true and end is 15. Comparing
        // the whole snapshot means that stepseqmenv2_stepval17 may change "1.step17" and nothing
        // else.
        StepSeqData model;
        model.createParamMap();
        auto expected = fieldsOf (model);
        expected[c.field] = c.stored;

        EXPECT_TRUE (model.isContain (c.id, c.value)) << c.id;
        EXPECT_EQ (fieldsOf (model), expected) << c.id << " = " << c.value;
    }
}

TEST_F (StepSeqDataTest, ModeRowsUnlistedIdsAndNonFiniteValuesChangeNothing)
{
    passCatalogueDefaults();
    const auto before = fieldsOf (m);

    EXPECT_TRUE (m.isContain ("stepseqmenv1_mode", 2.0f));   // the mode lives in the global data
    // These three IDs lie just outside the valid numbers: units end at 3, and steps run from 1 to
    // 32.
    EXPECT_FALSE (m.isContain ("stepseqmenv4_onoff", 1.0f));
    EXPECT_FALSE (m.isContain ("stepseqmenv1_stepval33", 1.0f));
    EXPECT_FALSE (m.isContain ("stepseqmenv1_stepval0", 1.0f));
    // The result reports that the ID is listed, not that the value was stored; the snapshot at the
    // end shows that it was dropped.
    EXPECT_TRUE (m.isContain ("stepseqmenv2_stepval3", std::numeric_limits<float>::quiet_NaN()));
    // The end field holds a whole number, and converting infinity to an integer is undefined in
    // C++, so the value has to be rejected before any conversion.
    m.setParamVal ("stepseqmenv3_end", std::numeric_limits<float>::infinity());

    EXPECT_EQ (fieldsOf (m), before);
}

TEST_F (StepSeqDataTest, OnlyBipolarSwitchesRaiseTheDisplayChangeFlag)
{
    for (const auto& id : m.ids)
        if (! id.endsWith ("_bipolar"))
            m.setParamVal (id, 1.0f);
    EXPECT_FALSE (m.modDisplayChanged);

    for (const char* id : { "stepseqmenv1_bipolar", "stepseqmenv2_bipolar", "stepseqmenv3_bipolar" })
    {
        m.setParamVal (id, 0.0f);
        // exchange clears the flag as it reads it, so each unit's switch has to raise it again by
        // itself.
        EXPECT_TRUE (m.modDisplayChanged.exchange (false)) << id;
    }
}

TEST_F (StepSeqDataTest, EnvelopeTablesRoundTripBitForBit)
{
    // Values across the whole legal range, including both limits and awkward fractions.
    Table shape = rampTable (StepSeqData::minTableValue);
    // Gives about 1.18e-8, just above the 1e-8 floor, so limiting must leave it as it is.
    shape[1] = 1.17549435e-38f * 1.0e30f;
    // The largest float below 1; losing a single bit on the way through the text would show here.
    shape[2] = std::nextafter (1.0f, 0.0f);
    shape[3] = 0.1f;
    shape[1023] = 1.0f;
    ASSERT_TRUE (m.storeEnvTable (0, shape.data(), StepSeqData::envTableSize));

    const auto text = m.getMpEnvTabelStateAsString (0);
    EXPECT_TRUE (text.startsWith ("4096."));
    // 1024 floats make 4096 bytes, or 32768 bits. At six bits per digit, rounded up, that is 5462
    // digits, and "4096." adds five characters for a total of 5467. No padding is added.
    EXPECT_EQ (text.length(), 5 + (4096 * 8 + 5) / 6);

    StepSeqData restored;
    // Taken before the restore, so that a change of address would show in the comparison below.
    const auto* const storage = restored.seqUnits[0].envTable.data();
    EXPECT_TRUE (restored.setMpEnvTableStateFromString (text, 0));
    EXPECT_TRUE (sameBits (plain (restored.seqUnits[0].envTable), shape));
    EXPECT_TRUE (sameBits (restored.seqUnits[0].envTableSaved, shape));
    EXPECT_EQ (restored.getMpEnvTabelStateAsString (0), text);

    // A restore advances the version so running engines take the shape; the storage stays put.
    EXPECT_EQ (restored.seqUnits[0].tableVersion, 1);
    EXPECT_EQ (restored.seqUnits[0].envTable.data(), storage);

    // Other units are untouched.
    EXPECT_EQ (plain (restored.seqUnits[1].envTable), plain (StepSeqData().seqUnits[1].envTable));
    EXPECT_EQ (restored.seqUnits[2].tableVersion, 0);
}

TEST_F (StepSeqDataTest, RestoredValuesAreLimitedToTheTableRange)
{
    Table shape = rampTable (0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each pair is the value in the text and the value that must be stored. NaN needs care: it
    // compares false with everything, so a clamp made only of less-than tests can hand it back
    // unchanged, yet it has to come out as the floor.
    const std::pair<float, float> limits[] = { { 0.0f, 1.0e-8f }, { 2.0f, 1.0f }, { nan, 1.0e-8f }, { inf, 1.0f },
                                               { -inf, 1.0e-8f }, { -0.5f, 1.0e-8f }, { 1.0e-9f, 1.0e-8f } };
    for (size_t k = 0; k < std::size (limits); ++k)
        shape[k] = limits[k].first;

    EXPECT_TRUE (m.setMpEnvTableStateFromString (textOf (shape.data(), sizeof (Table)), 2));

    for (size_t k = 0; k < std::size (limits); ++k)
    {
        EXPECT_EQ (m.seqUnits[2].envTable[k], limits[k].second) << "entry " << k;
        EXPECT_EQ (m.seqUnits[2].envTableSaved[k], limits[k].second) << "entry " << k;
    }
    // An entry already in range passes through unchanged. 500 / 1023 is about 0.489, so the ramp
    // had lifted this one to 0.5.
    EXPECT_EQ (m.seqUnits[2].envTable[500], shape[500]);
}

TEST_F (StepSeqDataTest, ALongerBlockGivesItsFirstTableOfValues)
{
    // The block holds 2048 values, 0.75 in the first half and 0.25 in the second, so any entry
    // taken from beyond the first 4096 bytes would show as 0.25.
    std::vector<float> values (2 * StepSeqData::envTableSize, 0.25f);
    std::fill (values.begin(), values.begin() + StepSeqData::envTableSize, 0.75f);

    EXPECT_TRUE (m.setMpEnvTableStateFromString (textOf (values.data(), values.size() * sizeof (float)), 1));
    EXPECT_EQ (plain (m.seqUnits[1].envTable), [] { Table t; t.fill (0.75f); return t; }());
}

// An empty, short or damaged text leaves both tables and the version as they were.
TEST_F (StepSeqDataTest, EmptyShortOrDamagedTextsAreRefused)
{
    const Table previous = rampTable (0.01f);
    // Gives the unit contents that differ from a new model's and moves its version to 1, so that a
    // reset to the initial state would not pass for an untouched table.
    ASSERT_TRUE (m.storeEnvTable (1, previous.data(), StepSeqData::envTableSize));

    Table other;
    other.fill (0.5f);
    const auto good = textOf (other.data(), sizeof (Table));

    struct Case { const char* what; juce::String text; };
    // Some texts are well formed but too small, such as 400 or 4095 bytes; in others the size and
    // the digits disagree, or the digits themselves are damaged. The "whitespace" case inserts a
    // character while "foreign character" replaces one, so only the first changes the length.
    // Taken at its word, the huge size would ask for nearly a gigabyte.
    const Case cases[] = {
        { "empty", {} },
        { "short table", textOf (other.data(), 100 * sizeof (float)) },
        { "one byte short", textOf (other.data(), sizeof (Table) - 1) },
        { "truncated digits", good.dropLastCharacters (10) },
        { "size without digits", "4096." },
        { "no size", good.fromFirstOccurrenceOf (".", true, false) },
        { "no dot", good.fromFirstOccurrenceOf (".", false, false) },
        { "negative size", "-4096" + good.fromFirstOccurrenceOf (".", true, false) },
        { "huge size", "999999999" + good.fromFirstOccurrenceOf (".", true, false) },
        { "size past the digits", "8192" + good.fromFirstOccurrenceOf (".", true, false) },
        { "foreign character", good.replaceSection (100, 1, "#") },
        { "whitespace", good.replaceSection (100, 0, " ") },
        { "not base-64 at all", "hello, world" },
    };

    // All cases share one model, so a text wrongly accepted would also make the later cases fail;
    // the first one reported is the one to look at.
    for (const auto& c : cases)
    {
        EXPECT_FALSE (m.setMpEnvTableStateFromString (c.text, 1)) << c.what;
        EXPECT_EQ (plain (m.seqUnits[1].envTable), previous) << c.what;
        EXPECT_EQ (m.seqUnits[1].envTableSaved, previous) << c.what;
        EXPECT_EQ (m.seqUnits[1].tableVersion, 1) << c.what;
    }

    EXPECT_TRUE (m.setMpEnvTableStateFromString (good, 1));   // the intact text is taken
    EXPECT_EQ (plain (m.seqUnits[1].envTable), other);
}

TEST_F (StepSeqDataTest, EditorHandOffNeedsAWholeTable)
{
    const Table shape = rampTable (0.2f);

    EXPECT_FALSE (m.storeEnvTable (0, shape.data(), StepSeqData::envTableSize - 1));
    // The count is right here, so the null pointer has to be noticed before anything is read
    // through it.
    EXPECT_FALSE (m.storeEnvTable (0, nullptr, StepSeqData::envTableSize));
    EXPECT_EQ (plain (m.seqUnits[0].envTable), plain (StepSeqData().seqUnits[0].envTable));
    EXPECT_EQ (m.seqUnits[0].tableVersion, 0);

    EXPECT_TRUE (m.storeEnvTable (0, shape.data(), StepSeqData::envTableSize));
    EXPECT_EQ (plain (m.seqUnits[0].envTable), shape);
    EXPECT_EQ (m.seqUnits[0].envTableSaved, shape);
    EXPECT_EQ (m.seqUnits[0].tableVersion, 1);
}

TEST_F (StepSeqDataTest, UnitNumbersOutsideTheThreeUnitsAreRejected)
{
    const Table shape = rampTable (0.2f);
    const auto text = textOf (shape.data(), sizeof (Table));

    // Unit numbers count from 0 in these calls, so 3 is the first one past the end although the
    // IDs do have a unit 3.
    EXPECT_THROW (m.getMpEnvTabelStateAsString (3), std::out_of_range);
    EXPECT_THROW (m.getMpEnvTabelStateAsString (-1), std::out_of_range);
    EXPECT_THROW (m.setMpEnvTableStateFromString (text, 3), std::out_of_range);
    EXPECT_THROW (m.storeEnvTable (-1, shape.data(), StepSeqData::envTableSize), std::out_of_range);
    EXPECT_NO_THROW (m.setMpEnvTableStateFromString ({}, 7));   // an empty text is ignored first
}

// An engine on another thread takes a unit's table whenever the version moves, while the editor
// keeps handing over new shapes; shape i holds the value i / numShapes throughout. Whatever it
// reads after seeing a version must belong to that shape or a later one (the last entry of the
// saved copy is the last value a hand-off writes), and after the last hand-off its copy must be
// that whole shape.
TEST_F (StepSeqDataTest, AnEngineNeverReadsAShapeOlderThanTheVersionItSaw)
{
    constexpr int numShapes = 2000;
    auto& unit = m.seqUnits[2];
    std::atomic<bool> engineRunning { false }, writerDone { false };
    // Neither this count nor the copy is atomic. Only the engine thread touches them until join,
    // which makes its writes visible to the checks that follow.
    int staleReads = 0;
    Table copy {};

    std::thread engine ([&]
    {
        int seen = 0;
        engineRunning = true;
        for (;;)
        {
            const bool finished = writerDone.load();
            // Acquire keeps the table read below from moving ahead of this load; without it a new
            // version could be seen together with old entries.
            const int version = unit.tableVersion.load (std::memory_order_acquire);
            // Several hand-offs can pass between two looks, so versions may be skipped and only
            // the latest one seen is checked.
            if (version != seen)
            {
                seen = version;
                const float announced = (float) seen / (float) numShapes;
                // Both threads compute i / 2000 with the same float expression, so equal shapes
                // compare exactly equal. Values grow with i: after version 500 announces 0.25,
                // reading 501 / 2000 is fine because the writer has moved on, while 499 / 2000
                // counts as stale.
                staleReads += unit.envTable.back() < announced ? 1 : 0;   // the table engines read
            }
            // Leaving the loop needs the version to reach exactly 2000, so every hand-off must be
            // accepted and must advance it by one; otherwise the join below would wait forever.
            if (finished && seen == numShapes)
                break;
        }
        // No hand-off is running any more, so this entry-by-entry copy cannot mix two shapes.
        copy = plain (unit.envTable);
    });

    // Without this wait the writer could finish all its hand-offs before the engine thread starts,
    // and nothing would overlap.
    while (! engineRunning)
        std::this_thread::yield();

    Table shape;
    for (int i = 1; i <= numShapes; ++i)
    {
        // Values run from 0.0005 to 1, inside the range a table may hold.
        shape.fill ((float) i / (float) numShapes);
        m.storeEnvTable (2, shape.data(), StepSeqData::envTableSize);
    }
    writerDone = true;
    engine.join();

    EXPECT_EQ (staleReads, 0);
    EXPECT_EQ (copy, shape);
    EXPECT_EQ (unit.envTableSaved, shape);
    // The loop ignores what storeEnvTable returns; this count shows that no hand-off was refused.
    EXPECT_EQ (unit.tableVersion, numShapes);
}
} // namespace

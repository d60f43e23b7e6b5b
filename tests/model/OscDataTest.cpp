// Oscillator data: the ID list, how each parameter value is stored, the modulation flags,
// and the user wavetable store (text form, flags, table appends).
#include <gtest/gtest.h>
#include "model/OscData.h"
#include "plugin/Vantor_ParamProfile.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
using Unit = OscData::OscUnitData;
using Target = OscData::ModTarget;

const Vantor_ParamProfile& catalogue()
{
    // Built on the first call and then shared by all tests, which get it as const and so cannot
    // change it for one another.
    static Vantor_ParamProfile profile;
    return profile;
}

juce::String oscId (const char* pattern, int n)
{
    // The number is put wherever the pattern has its mark, since some IDs carry it at the end:
    // "synth_pdosc_x#" with 2 gives synth_pdosc_x2.
    return juce::String (pattern).replace ("#", juce::String (n));
}

/** One ID of an oscillator block, found by name (not by list position), with the field it
    lands in and the conversion it should get. */
struct FieldCase
{
    juce::String pattern;                              // '#' stands for the oscillator number
    // The reader returns float for every kind of field, with switches as 0 or 1, so that one table
    // can serve them all. The conversion states the expected result on its own, without calling
    // the model.
    std::function<float (const Unit&)> read;
    std::function<float (float)> convert;
};

float same (float v) { return v; }
float asSwitch (float v) { return v > 0.5f ? 1.0f : 0.0f; }
// This truncates but does not clamp, so it matches the model only for values within the range of
// source indices. The clamping is checked in StoringRules.
float asSource (float v) { return (float) (int) v; }

std::vector<FieldCase> fieldCases()
{
    // The entries follow the order of the ID list. Nine plain fields and fourteen targets with
    // five IDs each make 9 + 14 * 5 = 79, the block size that the list tests rely on.
    std::vector<FieldCase> cases;
    auto plain = [&] (const char* p, std::function<float (const Unit&)> r, std::function<float (float)> c)
    { cases.push_back ({ p, std::move (r), std::move (c) }); };

    // Expands one modulation target into its value, two sources and two depths. The member pointer
    // is captured by value because the readers are called long after this lambda has returned.
    auto target = [&] (const char* p, Target Unit::* t)
    {
        const juce::String base (p);
        cases.push_back ({ base, [t] (const Unit& u) { return (u.*t).value; }, same });
        cases.push_back ({ base + "_modsrc1", [t] (const Unit& u) { return (float) (u.*t).modsrc1; }, asSource });
        cases.push_back ({ base + "_modsrc2", [t] (const Unit& u) { return (float) (u.*t).modsrc2; }, asSource });
        cases.push_back ({ base + "_moddep1", [t] (const Unit& u) { return (u.*t).moddep1; }, same });
        cases.push_back ({ base + "_moddep2", [t] (const Unit& u) { return (u.*t).moddep2; }, same });
    };

    plain ("synth_osc#_wave", [] (const Unit& u) { return u.synth_oscN_wave; }, same);
    target ("synth_osc#_tune", &Unit::synth_oscN_tune);
    target ("synth_osc#_fine", &Unit::synth_oscN_fine);
    plain ("synth_osc#_oct", [] (const Unit& u) { return u.synth_oscN_oct; }, [] (float v) { return v - 2.0f; });
    plain ("synth_osc#_onoff", [] (const Unit& u) { return u.synth_oscN_onoff ? 1.0f : 0.0f; }, asSwitch);
    target ("synth_osc#_pw", &Unit::synth_oscN_pw);
    // The choice is truncated, limited to 0 to 3 and then doubled, so a value of 2.5 becomes 2 and
    // is stored as 4.
    plain ("synth_osc#_unison", [] (const Unit& u) { return (float) u.synth_oscN_unison; },
           [] (float v) { return 2.0f * (float) juce::jlimit (0, 3, (int) v); });
    target ("synth_osc#_detune", &Unit::synth_oscN_detune);
    target ("synth_osc#_wid", &Unit::synth_oscN_wid);
    target ("synth_osc#_wmorph", &Unit::synth_oscN_wmorph);
    target ("synth_osc#_edge", &Unit::synth_oscN_edge);
    plain ("synth_osc#_wave2", [] (const Unit& u) { return u.synth_oscN_wave2; }, same);
    // Zero is a marker stored as -1; other values are shifted by one and scaled, so 1 gives 0 and
    // 51 gives 0.5.
    plain ("synth_osc#_phpos", [] (const Unit& u) { return u.synth_oscN_phpos; },
           [] (float v) { return v == 0.0f ? -1.0f : (v - 1.0f) * 0.01f; });
    plain ("synth_osc#_tunerng", [] (const Unit& u) { return u.synth_oscN_tunerng; }, same);
    target ("synth_pdosc_x#", &Unit::synth_pdosc_xN);
    target ("synth_pdosc_y#", &Unit::synth_pdosc_yN);
    target ("synth_pdosc#_yrange", &Unit::synth_pdoscN_yrange);
    plain ("plk_osc#_aenv", [] (const Unit& u) { return u.plk_oscN_aenv ? 1.0f : 0.0f; }, asSwitch);
    target ("plk_osc#_treble", &Unit::plk_oscN_treble);
    target ("plk_osc#_pos", &Unit::plk_oscN_pos);
    target ("plk_osc#_body", &Unit::plk_oscN_body);
    target ("plk_osc#_dec", &Unit::plk_oscN_dec);
    plain ("plk_osc#_vel", [] (const Unit& u) { return u.plk_oscN_vel; }, same);
    return cases;
}

/** Every parameter-fed field of all four records, in a fixed order. */
std::vector<float> snapshot (const OscData& d)
{
    // Kept static because snapshot runs twice for each ID in one of the tests, and the table never
    // changes.
    static const auto cases = fieldCases();
    std::vector<float> values;
    for (const auto& unit : d.oscUnits)
    {
        for (const auto& c : cases)
            values.push_back (c.read (unit));
        // These flags are derived from sources and depths rather than set by an ID. Including them
        // makes an unwanted activation count as a change. Each record thus gives 79 + 14 + 3 = 96
        // values.
        for (int k = 0; k < OscData::numTargetKinds; ++k)
            values.push_back (unit.target (k)->modActive ? 1.0f : 0.0f);
        values.push_back (unit.modOscDispPw);
        values.push_back (unit.modOscDispEdge);
        values.push_back (unit.modOscDispChanged ? 1.0f : 0.0f);
    }
    return values;
}

struct OscDataParams : ::testing::Test
{
    OscDataParams() { data.createParamMap(); }
    OscData data;
};

//==============================================================================
TEST_F (OscDataParams, IdListHasItsSizeOrderAndCompanions)
{
    // Three oscillators with 79 IDs each make 237. The fourth record has no IDs and keeps its
    // start values.
    ASSERT_EQ (data.ids.size(), 237);
    EXPECT_EQ (data.ids[0], "synth_osc1_wave");
    EXPECT_EQ (data.ids[1], "synth_osc1_tune");
    EXPECT_EQ (data.ids[2], "synth_osc1_tune_modsrc1");
    EXPECT_EQ (data.ids[3], "synth_osc1_tune_modsrc2");
    EXPECT_EQ (data.ids[4], "synth_osc1_tune_moddep1");
    EXPECT_EQ (data.ids[5], "synth_osc1_tune_moddep2");
    EXPECT_EQ (data.ids[11], "synth_osc1_oct");
    EXPECT_EQ (data.ids[39], "synth_osc1_wave2");
    EXPECT_EQ (data.ids[42], "synth_pdosc_x1");
    EXPECT_EQ (data.ids[52], "synth_pdosc1_yrange");
    EXPECT_EQ (data.ids[56], "synth_pdosc1_yrange_moddep2");
    EXPECT_EQ (data.ids[57], "plk_osc1_aenv");
    EXPECT_EQ (data.ids[78], "plk_osc1_vel");
    EXPECT_EQ (data.ids[79], "synth_osc2_wave");
    EXPECT_EQ (data.ids[158], "synth_osc3_wave");
    EXPECT_EQ (data.ids[236], "plk_osc3_vel");

    // Every name of the table appears exactly once, in blocks of 79 per oscillator.
    const auto cases = fieldCases();
    // This stops the test on failure, because the block limits below use 79 as a fixed number.
    ASSERT_EQ (cases.size(), 79u);
    for (int n = 1; n <= 3; ++n)
        for (const auto& c : cases)
        {
            const auto id = oscId (c.pattern.toRawUTF8(), n);
            const int at = data.ids.indexOf (id);
            // Oscillator 2, for example, must have its IDs at positions 79 to 157. The second
            // search starts just after the hit, so a duplicate anywhere later in the list would be
            // found.
            EXPECT_GE (at, (n - 1) * 79) << id;
            EXPECT_LT (at, n * 79) << id;
            EXPECT_EQ (data.ids.indexOf (id, false, at + 1), -1) << id;
        }

    data.createParamMap();   // a second call rebuilds, it does not append
    EXPECT_EQ (data.ids.size(), 237);
}

TEST_F (OscDataParams, CatalogueHoldsAllButTheThirdOscillatorsExtraControls)
{
    const auto& cat = catalogue();
    juce::StringArray missing;
    for (const auto& id : data.ids)
        if (cat.getParamIndexFromString (id) < 0)
            missing.add (id);

    // The 48 are five targets of the synth group with five IDs each, plus wave2, which makes 26,
    // and the 22 plk IDs: four targets with five IDs each, aenv and vel.
    EXPECT_EQ (missing.size(), 48);
    for (const auto& id : missing)
    {
        const bool thirdOnly = id.startsWith ("synth_osc3_wmorph") || id.startsWith ("synth_osc3_edge")
                               || id == "synth_osc3_wave2" || id.startsWith ("synth_pdosc_x3")
                               || id.startsWith ("synth_pdosc_y3") || id.startsWith ("synth_pdosc3_")
                               || id.startsWith ("plk_osc3_");
        EXPECT_TRUE (thirdOnly) << id;
    }
}

TEST (OscData, EveryIdLandsInItsOwnFieldAndNowhereElse)
{
    for (int n = 1; n <= 3; ++n)
        for (const auto& c : fieldCases())
        {
            const auto id = oscId (c.pattern.toRawUTF8(), n);
            SCOPED_TRACE (id.toStdString());

            // A new model per ID keeps the count of changed values free of earlier stores. It also
            // keeps the target inactive, since a source without depth, or a depth without source,
            // does not raise its flag.
            OscData data;
            data.createParamMap();
            const auto before = snapshot (data);
            // The probe has to differ from the start value after conversion, or no change would be
            // counted. 0.73 would truncate to 0 for a source or for unison, so these get 7 and
            // 2.5.
            const float probe = c.pattern.contains ("_modsrc") ? 7.0f : c.pattern.contains ("unison") ? 2.5f : 0.73f;
            EXPECT_TRUE (data.isContain (id, probe));
            EXPECT_EQ (c.read (data.oscUnits[(size_t) (n - 1)]), c.convert (probe));

            // Only this field changes, plus the Mod OSC display copy of pulse width and edge.
            const auto after = snapshot (data);
            int changed = 0;
            for (size_t i = 0; i < before.size(); ++i)
                changed += before[i] != after[i] ? 1 : 0;
            // The match is on the end of the pattern, so the sources and depths of pulse width and
            // edge do not qualify and must change a single value.
            const bool hasDisplayCopy = c.pattern.endsWith ("_pw") || c.pattern.endsWith ("_edge");
            EXPECT_EQ (changed, hasDisplayCopy ? 2 : 1);
        }
}

TEST_F (OscDataParams, DefaultsLandConvertedAndUnlistedRecordsKeepStartValues)
{
    const auto& cat = catalogue();
    // IDs without a catalogue row are skipped, so their fields must still equal those of an
    // untouched object below.
    for (const auto& id : data.ids)
        if (const int row = cat.getParamIndexFromString (id); row >= 0)
            data.setParamVal (id, cat.getDefVal (row));

    const OscData fresh;
    for (int n = 1; n <= 3; ++n)
        for (const auto& c : fieldCases())
        {
            const auto id = oscId (c.pattern.toRawUTF8(), n);
            const int row = cat.getParamIndexFromString (id);
            const auto& unit = data.oscUnits[(size_t) (n - 1)];
            // With a row, the expected value is the converted default; without one, it is what a
            // newly constructed record holds.
            const float expected = row >= 0 ? c.convert (cat.getDefVal (row)) : c.read (fresh.oscUnits[(size_t) (n - 1)]);
            EXPECT_EQ (c.read (unit), expected) << id;
        }

    // Spot values from the catalogue: on, octave 2 -> 0, phase position 0 -> random start.
    EXPECT_TRUE (data.oscUnits[0].synth_oscN_onoff);
    EXPECT_EQ (data.oscUnits[1].synth_oscN_oct, 0.0f);
    EXPECT_EQ (data.oscUnits[0].synth_oscN_phpos, -1.0f);
    EXPECT_EQ (data.oscUnits[0].synth_oscN_pw.value, 0.5f);

    // Record 3 receives nothing; no slot is in use anywhere.
    for (const auto& c : fieldCases())
        EXPECT_EQ (c.read (data.oscUnits[3]), c.read (fresh.oscUnits[3])) << c.pattern;
    for (int k = 0; k < OscData::numTargetKinds; ++k)
        for (const auto& unit : data.oscUnits)
            EXPECT_FALSE (unit.target (k)->modActive);
    // The comparison with a fresh object would still pass if the construction values themselves
    // changed, so two of them are pinned here as numbers.
    EXPECT_EQ (data.oscUnits[3].synth_oscN_detune.value, 0.1f);
    EXPECT_EQ (data.oscUnits[3].synth_oscN_phpos, -1.0f);
}

TEST_F (OscDataParams, StoringRules)
{
    struct Case { const char* id; float value; std::function<float (const OscData&)> read; float expected; };
    // Takes the zero-based record and returns a reader for it, so the rows for oscillator 3 use
    // unison (2).
    auto unison = [] (int r) { return [r] (const OscData& d) { return (float) d.oscUnits[(size_t) r].synth_oscN_unison; }; };
    auto phpos = [] (const OscData& d) { return d.oscUnits[0].synth_oscN_phpos; };
    auto onoff = [] (const OscData& d) { return d.oscUnits[0].synth_oscN_onoff ? 1.0f : 0.0f; };
    auto aenv = [] (const OscData& d) { return d.oscUnits[1].plk_oscN_aenv ? 1.0f : 0.0f; };
    auto oct = [] (const OscData& d) { return d.oscUnits[1].synth_oscN_oct; };
    auto src1 = [] (const OscData& d) { return (float) d.oscUnits[2].synth_oscN_fine.modsrc1; };

    const Case cases[] = {
        { "synth_osc2_oct", 0.0f, oct, -2.0f },
        { "synth_osc2_oct", 2.0f, oct, 0.0f },
        { "synth_osc2_oct", 4.0f, oct, 2.0f },
        { "synth_osc1_unison", 0.9f, unison (0), 0.0f },
        { "synth_osc1_unison", 1.0f, unison (0), 2.0f },
        { "synth_osc1_unison", 2.0f, unison (0), 4.0f },
        { "synth_osc3_unison", 3.0f, unison (2), 6.0f },
        { "synth_osc1_unison", 7.0f, unison (0), 6.0f },      // out of range clamps to the last entry
        { "synth_osc1_unison", -1.0f, unison (0), 0.0f },
        { "synth_osc1_phpos", 0.0f, phpos, -1.0f },           // 0 asks for a random start phase
        { "synth_osc1_phpos", 1.0f, phpos, 0.0f },
        { "synth_osc1_phpos", 51.0f, phpos, 0.5f },
        { "synth_osc1_phpos", 101.0f, phpos, 1.0f },
        { "synth_osc1_onoff", 0.5f, onoff, 0.0f },            // a switch is on above 0.5
        { "synth_osc1_onoff", 0.51f, onoff, 1.0f },
        { "plk_osc2_aenv", 0.5f, aenv, 0.0f },
        { "plk_osc2_aenv", 0.51f, aenv, 1.0f },
        { "synth_osc3_fine_modsrc1", 0.99f, src1, 0.0f },     // sources truncate toward zero
        { "synth_osc3_fine_modsrc1", 23.9f, src1, 23.0f },
        { "synth_osc3_fine_modsrc1", 99.0f, src1, 23.0f },    // and stay a valid source index
        { "synth_osc3_fine_modsrc1", -3.0f, src1, 0.0f },
    };

    // All rows go into the same model in order, each overwriting what an earlier row left in that
    // field. The unison value 7 is limited to 3 and stored as 6, and the source 99 ends at 23.
    for (const auto& c : cases)
    {
        data.setParamVal (c.id, c.value);
        EXPECT_EQ (c.read (data), c.expected) << c.id << " = " << c.value;
    }
}

TEST_F (OscDataParams, PulseWidthAndEdgeFeedTheModOscDisplayCopy)
{
    // The flag starts out true, so it has to be cleared here for a wrongful raise to be visible at
    // the end.
    data.oscUnits[0].modOscDispChanged = false;
    data.setParamVal ("synth_osc1_pw", 0.3f);
    data.setParamVal ("synth_osc1_edge", 0.8f);
    data.setParamVal ("synth_osc1_wave2", 2.0f);

    EXPECT_EQ (data.oscUnits[0].synth_oscN_pw.value, 0.3f);
    EXPECT_EQ (data.oscUnits[0].modOscDispPw, 0.3f);
    EXPECT_EQ (data.oscUnits[0].modOscDispEdge, 0.8f);
    EXPECT_EQ (data.oscUnits[0].modOscDispWave2, 0);       // the engine publishes the render mode
    EXPECT_FALSE (data.oscUnits[0].modOscDispChanged);     // nor is the flag the model's to raise

    const OscData fresh;   // the graph takes the start triple at its first poll
    EXPECT_TRUE (fresh.oscUnits[2].modOscDispChanged);
    EXPECT_EQ (fresh.oscUnits[2].modOscDispPw, 0.5f);
    EXPECT_EQ (fresh.oscUnits[2].modOscDispEdge, 1.0f);
    EXPECT_EQ (fresh.oscUnits[2].modOscDispWave2, 0);
}

TEST_F (OscDataParams, ModActiveFollowsBothSlots)
{
    // The steps build on each other, so their order matters. A slot counts when its source and its
    // depth are both non-zero, and a negative depth such as -0.2 is enough. The flag stays on as
    // long as either slot counts, which is why clearing the second depth changes nothing while
    // slot 1 still holds source 1 and depth -0.2.
    struct Step { const char* id; float value; bool active; };
    const Step steps[] = {
        { "synth_osc3_tune_modsrc1", 4.0f, false },   // a source without depth
        { "synth_osc3_tune_moddep1", -0.2f, true },
        { "synth_osc3_tune_modsrc1", 0.0f, false },   // a depth without source
        { "synth_osc3_tune_moddep2", 0.5f, false },
        { "synth_osc3_tune_modsrc2", 23.0f, true },   // slot 2 alone
        { "synth_osc3_tune_modsrc1", 1.0f, true },    // both
        { "synth_osc3_tune_moddep2", 0.0f, true },    // slot 1 carries it
        { "synth_osc3_tune_moddep1", 0.0f, false },
    };
    for (const auto& s : steps)
    {
        data.setParamVal (s.id, s.value);
        EXPECT_EQ (data.oscUnits[2].synth_oscN_tune.modActive, s.active) << s.id << " = " << s.value;
    }

    // Each of the fourteen targets of a record has its own flag; kinds in list order.
    const int targetPositions[] = { 1, 6, 13, 19, 24, 29, 34, 42, 47, 52, 58, 63, 68, 73 };
    for (int k = 0; k < OscData::numTargetKinds; ++k)
    {
        // The offset 79 moves to oscillator 2; one further is the first source and three further
        // the first depth. For k = 2 the base is 79 + 13 = 92, synth_osc2_pw, and the stores go to
        // positions 93 and 95.
        const int first = 79 + targetPositions[k];
        data.setParamVal (data.ids[first + 1], 9.0f);
        data.setParamVal (data.ids[first + 3], 0.4f);
        // Targets switched on in earlier rounds stay on, so after round k exactly the kinds 0 to k
        // must be active.
        for (int other = 0; other < OscData::numTargetKinds; ++other)
            EXPECT_EQ (data.oscUnits[1].target (other)->modActive, other <= k) << data.ids[first];
    }

    // Valid kinds run from 0 to 13 and records from 0 to 3. No expectation follows these calls;
    // the test shows that they return without throwing.
    data.updateModActiveStates (14, 0);    // unknown kind and record are ignored
    data.updateModActiveStates (0, 4);
    data.updateModActiveStates (0, -1);
}

TEST_F (OscDataParams, ForeignIdsAndNonFiniteValuesChangeNothing)
{
    const auto before = snapshot (data);
    EXPECT_FALSE (data.isContain ("synth_osc4_wave", 1.0f));
    EXPECT_FALSE (data.isContain ("lfo1_rate", 1.0f));
    EXPECT_FALSE (data.isContain ("", 1.0f));
    EXPECT_FALSE (data.isContain ("SYNTH_OSC1_WAVE", 1.0f));
    data.setParamVal ("synth_osc9_tune", 3.0f);

    EXPECT_TRUE (data.isContain ("synth_osc1_tune", std::numeric_limits<float>::quiet_NaN()));
    data.setParamVal ("synth_osc1_tune_modsrc1", std::numeric_limits<float>::infinity());
    // Converting a non-finite float to int is undefined in C++, so the model must reject such a
    // value before it truncates a source or a unison choice.
    data.setParamVal ("synth_osc2_unison", -std::numeric_limits<float>::infinity());
    // A stored NaN could not slip through, because NaN is unequal even to itself and would make
    // this comparison fail.
    EXPECT_EQ (snapshot (data), before);

    OscData empty;   // before createParamMap the list is empty
    EXPECT_FALSE (empty.isContain ("synth_osc1_wave", 1.0f));
}

//==============================================================================
// User wavetable store.

std::array<double, 2048> testCycle (double seed)
{
    std::array<double, 2048> w {};
    for (int i = 0; i < 2048; ++i)
        w[(size_t) i] = std::sin (seed * i) * 1.7 + 1e-300 * i;   // beyond +-1 and tiny values are legitimate
    return w;
}

// Construction requests a rebuild and a display update for all four waves. Tests that look for a
// new request must clear these first, including the summary flag, or they would pass on the old
// ones.
void clearFlags (OscData& d)
{
    for (int n = 0; n < 4; ++n)
    {
        d.rebuildPending[(size_t) n] = false;
        d.displayPending[(size_t) n] = false;
    }
    d.anyRebuildPending = false;
}

TEST (OscDataWaves, ConstructionWritesTheRampAndRequestsEverything)
{
    const OscData d;
    for (int n = 0; n < 4; ++n)
    {
        std::array<double, 2048> w {};
        d.getWavetableData (w, n);
        EXPECT_EQ (w[0], -1.0);
        EXPECT_DOUBLE_EQ (w[1024], -1.0 + 1024 * 0.00097703956);
        // The 2047 steps add up to about 1.99999998, so the ramp ends just under 1, as the next
        // check demands.
        EXPECT_DOUBLE_EQ (w[2047], -1.0 + 2047 * 0.00097703956);
        EXPECT_LT (w[2047], 1.0);
        EXPECT_TRUE (d.rebuildPending[(size_t) n]);
        EXPECT_TRUE (d.displayPending[(size_t) n]);
        EXPECT_EQ (d.userWaves[(size_t) n].numTables, 0);
        EXPECT_EQ (d.userWaves[(size_t) n].maxTables, 20);
    }
    EXPECT_TRUE (d.anyRebuildPending);
}

TEST (OscDataWaves, TextRoundTripIsBitExact)
{
    OscData d;
    auto w = testCycle (0.37);
    // These three values would expose a loader that compares or cleans samples as numbers: NaN
    // equals nothing, and -0.0 equals 0.0 although its bits differ.
    w[5] = std::numeric_limits<double>::quiet_NaN();    // kept as stored
    w[6] = -std::numeric_limits<double>::infinity();
    w[7] = -0.0;
    d.setWavetableData (w, 2);

    juce::String text;
    d.getWaveTableDataStr (text, 2);
    EXPECT_TRUE (text.startsWith ("16384."));
    // The prefix "16384." has 6 characters. The 2048 doubles take 16,384 bytes or 131,072 bits,
    // and at 6 bits per character that rounds up to 21,846.
    EXPECT_EQ (text.length(), 6 + 21846);

    OscData other;
    clearFlags (other);
    // The text was taken from wave 2 and goes into wave 1 of another object, so it cannot depend
    // on the index or object it came from.
    other.setWaveTableDataStr (text, 1);

    std::array<double, 2048> back {};
    other.getWavetableData (back, 1);
    // The bytes are compared because a comparison by value would fail on the NaN and would miss a
    // lost sign of zero.
    EXPECT_EQ (std::memcmp (back.data(), w.data(), sizeof (double) * 2048), 0);
    EXPECT_TRUE (other.displayPending[1]);
    EXPECT_TRUE (other.rebuildPending[1]);
    EXPECT_TRUE (other.anyRebuildPending);

    juce::String again;
    other.getWaveTableDataStr (again, 1);
    EXPECT_EQ (again, text);
}

// The tables always match the source or wait for a rebuild, so only a source that changes
// (by even one bit) needs one; a restore that brings back the waves it holds rebuilds nothing.
TEST (OscDataWaves, AWaveFromAStateRequestsTheRebuildOnlyWhenItChangesTheSource)
{
    // This text must be read before wave 0 of the source is overwritten below. New objects start
    // with the same ramp in every wave, so loading it anywhere is the case without a change.
    juce::String ramp;
    OscData source;
    source.getWaveTableDataStr (ramp, 0);

    auto negativeZeroFirst = std::array<double, 2048> {};
    source.getWavetableData (negativeZeroFirst, 0);
    negativeZeroFirst[0] = -0.0;
    source.setWavetableData (negativeZeroFirst, 0);
    juce::String oneBitOff;
    source.getWaveTableDataStr (oneBitOff, 0);
    ASSERT_NE (oneBitOff, ramp);

    const struct { const char* what; juce::String text; bool rebuild; } cases[] = {
        { "the wave it holds", ramp, false },
        { "one sample's sign bit changed", oneBitOff, true },
        { "silence from a damaged text", "16384.", true },
    };

    for (const auto& c : cases)
    {
        for (int n = 0; n < 4; ++n)
        {
            OscData d;
            // Without this, the requests left over from construction would hide whether loading
            // the text asked for a rebuild.
            clearFlags (d);
            d.setWaveTableDataStr (c.text, n);
            EXPECT_TRUE (d.displayPending[(size_t) n]) << c.what << ", wave " << n;
            EXPECT_EQ (d.anyRebuildPending.load(), c.rebuild) << c.what << ", wave " << n;
            // Only the wave that was loaded may ask for a rebuild; the others must stay quiet even
            // when the summary flag is up.
            for (int other = 0; other < 4; ++other)
                EXPECT_EQ (d.rebuildPending[(size_t) other].load(), c.rebuild && other == n) << c.what << ", wave " << n;

            // The same text again changes nothing more, silence included.
            clearFlags (d);
            // For the damaged text, the first load already left zeros in the wave, so the second
            // finds the same silence and needs no rebuild.
            d.setWaveTableDataStr (c.text, n);
            EXPECT_FALSE (d.anyRebuildPending.load()) << c.what << " twice, wave " << n;
        }
    }

    // A rebuild still pending stays pending when the same wave comes again.
    OscData d;
    // The flags are left as construction set them. Loading an unchanged wave may skip a new
    // request, but it must not withdraw one that the tables still wait for.
    d.setWaveTableDataStr (ramp, 2);
    EXPECT_TRUE (d.rebuildPending[2]);
    EXPECT_TRUE (d.anyRebuildPending);
}

TEST (OscDataWaves, TextOfTheWrongSizeLoadsSilenceAndMarksTheWave)
{
    juce::MemoryBlock half (8192, true);
    juce::MemoryBlock full (16384, true);
    // The non-zero filling makes any partly decoded payload visible, since the samples would then
    // differ from the expected silence.
    std::memset (full.getData(), 0x11, full.getSize());
    const auto fullText = full.toBase64Encoding();

    // The last three texts put another size in front of the intact payload, so the size alone must
    // make them fail. The cut is at the first dot because JUCE's own base64 alphabet also contains
    // a dot.
    const juce::String texts[] = {
        half.toBase64Encoding(),                      // 8,192 bytes
        "",                                           // empty attribute
        "not a wave",                                 // no size prefix
        "16384.",                                     // size without payload
        fullText.dropLastCharacters (100),            // truncated payload
        "99999999999." + fullText.fromFirstOccurrenceOf (".", false, false),   // absurd size
        "-5." + fullText.fromFirstOccurrenceOf (".", false, false),            // negative size
        "16385." + fullText.fromFirstOccurrenceOf (".", false, false),
    };

    for (const auto& t : texts)
    {
        OscData d;
        clearFlags (d);
        d.setWaveTableDataStr (t, 3);

        std::array<double, 2048> w {};
        // Filling with ones first proves that the zeros come from the stored wave and not from an
        // array that was never written.
        w.fill (1.0);
        d.getWavetableData (w, 3);
        for (double v : w)
            ASSERT_EQ (v, 0.0) << t.substring (0, 20);
        EXPECT_TRUE (d.displayPending[3]);
        EXPECT_TRUE (d.rebuildPending[3]);
        EXPECT_TRUE (d.anyRebuildPending);

        // Damaged text for wave 3 must leave the others alone, so wave 0 still begins with the -1
        // of the ramp.
        std::array<double, 2048> untouched {};
        d.getWavetableData (untouched, 0);
        EXPECT_EQ (untouched[0], -1.0);
    }

    // The well-formed text of the same block loads.
    OscData d;
    d.setWaveTableDataStr (fullText, 0);
    std::array<double, 2048> w {};
    d.getWavetableData (w, 0);
    EXPECT_EQ (std::memcmp (w.data(), full.getData(), 16384), 0);
}

TEST (OscDataWaves, ImportStoresAndRequestsWithoutDisplayRequest)
{
    OscData d;
    clearFlags (d);
    const auto w = testCycle (0.1);
    d.setWavetableData (w, 1);
    EXPECT_TRUE (d.rebuildPending[1]);
    EXPECT_TRUE (d.anyRebuildPending);
    EXPECT_FALSE (d.displayPending[1]);   // the panel that imported it already shows it

    std::array<double, 2048> back {};
    // The pointer form writes all 2048 samples, so a caller's buffer must have room for that many.
    d.getWavetableData (back.data(), 1);
    EXPECT_EQ (back, w);
    d.getWavetableData (static_cast<double*> (nullptr), 1);   // a null buffer is ignored

    // Returning to the start waves requests a display update for all of them, including wave 1,
    // which the import above left without one.
    d.initWavetables();
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_TRUE (d.displayPending[(size_t) n]);
        EXPECT_TRUE (d.rebuildPending[(size_t) n]);
    }
}

TEST (OscDataWaves, WaveIndexOutsideZeroToThreeThrows)
{
    OscData d;
    std::array<double, 2048> w {};
    juce::String text;
    const float one = 1.0f;
    EXPECT_THROW (d.setWavetableData (w, 4), std::out_of_range);
    EXPECT_THROW (d.getWavetableData (w, -1), std::out_of_range);
    EXPECT_THROW (d.getWavetableData (w.data(), 4), std::out_of_range);
    EXPECT_THROW (d.getWaveTableDataStr (text, 4), std::out_of_range);
    EXPECT_THROW (d.setWaveTableDataStr (text, 7), std::out_of_range);
    // Length and pointer are valid and no storage is attached, which by itself would return false.
    // The exception therefore shows that the index is checked before the storage.
    EXPECT_THROW (d.AddWaveTable (1, &one, 0.1, 4), std::out_of_range);
}

// Provides the table memory that OscData expects from outside. Each of the four sets gets 20
// channels, one per table, with 2049 samples: 2048 for the longest table and one for the guard.
struct AttachedStorage
{
    explicit AttachedStorage (OscData& d)
    {
        for (int k = 0; k < 4; ++k)
            d.userWaveUnits[(size_t) k] = juce::dsp::AudioBlock<float> (storage[(size_t) k], 20, 2049).clear();
    }
    // The blocks handed to OscData are views into this memory, so this object must live as long as
    // the tables are used.
    std::array<juce::HeapBlock<char>, 4> storage;
};

TEST (OscDataWaves, AddWaveTableAppendsWithGuardAndRefusesDistinctly)
{
    OscData d;
    std::vector<float> t (2048);
    // The samples rise from 0.25 to about 0.45, so the first one differs from the last and from
    // the zeros of cleared storage. That makes the guard checks below meaningful.
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = 0.25f + (float) i * 1e-4f;

    // No storage attached yet: refused, nothing counted.
    EXPECT_FALSE (d.AddWaveTable (2048, t.data(), 0.01, 0));
    EXPECT_EQ (d.userWaves[0].numTables, 0);

    AttachedStorage storage (d);
    EXPECT_FALSE (d.AddWaveTable (2049, t.data(), 0.01, 0));   // too long, refused even from an empty set
    EXPECT_FALSE (d.AddWaveTable (0, t.data(), 0.01, 0));
    EXPECT_FALSE (d.AddWaveTable (16, nullptr, 0.01, 0));
    EXPECT_EQ (d.userWaves[0].numTables, 0);

    for (int k = 0; k < 20; ++k)
    {
        // Table 3 is short, to show that the guard follows the table's own length and not the end
        // of the channel. The top frequency grows with k, so the last table gets 0.001 * 20 =
        // 0.02.
        ASSERT_TRUE (d.AddWaveTable (k == 3 ? 64 : 2048, t.data(), 0.001 * (k + 1), 2));
        EXPECT_EQ (d.userWaves[2].numTables, k + 1);
    }
    EXPECT_FALSE (d.AddWaveTable (2048, t.data(), 1.0, 2));   // the 21st
    EXPECT_EQ (d.userWaves[2].numTables, 20);

    const auto& tables = d.userWaveUnits[2];
    // The channel is the table number and the second index is the sample, so sample 2047 is the
    // last real one of a full table.
    EXPECT_EQ (tables.getSample (0, 2047), t[2047]);
    EXPECT_EQ (tables.getSample (0, 2048), t[0]);             // guard copy of sample 0
    EXPECT_EQ (tables.getSample (3, 64), t[0]);
    EXPECT_EQ (d.userWaves[2].tableInfo[3].length, 64);
    EXPECT_DOUBLE_EQ (d.userWaves[2].tableInfo[19].topFreq, 0.02);
    EXPECT_EQ (d.userWaves[0].numTables, 0);                  // other sets untouched
}

TEST (OscDataWaves, FftMatchesTheDiscreteTransform)
{
    constexpr int n = 16;
    double re[n], im[n], refRe[n] {}, refIm[n] {};
    for (int i = 0; i < n; ++i)
    {
        // Both parts are filled with values that have no simple symmetry, so swapped parts or a
        // wrong sign in the transform would show.
        re[i] = std::cos (0.7 * i * i) + 0.1 * i;
        im[i] = std::sin (1.3 * i) - 0.2;
    }
    for (int k = 0; k < n; ++k)
        for (int m = 0; m < n; ++m)
        {
            // The negative angle makes this the forward transform, and the sums are not divided by
            // n, so the fft must not scale its result either.
            const double a = -2.0 * juce::MathConstants<double>::pi * k * m / n;
            refRe[k] += re[m] * std::cos (a) - im[m] * std::sin (a);
            refIm[k] += re[m] * std::sin (a) + im[m] * std::cos (a);
        }

    // The transform overwrites its input, so the reference has to be computed before this call.
    OscData::fft (n, re, im);
    for (int k = 0; k < n; ++k)
    {
        // A small tolerance is needed because the two ways add their terms in a different order
        // and round differently.
        EXPECT_NEAR (re[k], refRe[k], 1e-12);
        EXPECT_NEAR (im[k], refIm[k], 1e-12);
    }
}
} // namespace

TEST (OscDataVecTrace, TheEditorTakesTheListOnlyWhileItIsMarkedReadyAndHandsItBack)
{
    OscData osc;
    // Noted before anything is recorded, so that the check at the end can tell a copy from a swap
    // or a move, which could leave the recording side with other storage.
    const auto capacity = osc.vecXyTrace.capacity();
    std::vector<std::pair<float, float>> copy { { 0.1f, 0.2f } };

    osc.vecXyTrace.emplace_back (0.3f, 0.4f);   // an audio block still recording
    EXPECT_FALSE (osc.takeVecTrace (copy));
    EXPECT_EQ (copy, (std::vector<std::pair<float, float>> { { 0.1f, 0.2f } })) << "nothing taken while not ready";

    // Setting the flag passes the list to the editor. A successful take replaces the old content
    // of the copy and clears the flag, so a second take without a new mark returns false.
    osc.vecTraceReady = true;
    EXPECT_TRUE (osc.takeVecTrace (copy));
    EXPECT_EQ (copy, (std::vector<std::pair<float, float>> { { 0.3f, 0.4f } }));
    EXPECT_FALSE (osc.vecTraceReady) << "handed back to the audio thread";
    EXPECT_EQ (osc.vecXyTrace.capacity(), capacity) << "the audio side's storage is left as reserved";
    EXPECT_FALSE (osc.takeVecTrace (copy)) << "each published list is taken once";
}

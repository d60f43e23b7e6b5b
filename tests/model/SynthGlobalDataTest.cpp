// The synth-wide data model: its ID list, how each ID's value reaches its field, and the
// flags derived from the stored values.
#include <gtest/gtest.h>

#include "model/SynthGlobalData.h"
#include "plugin/Vantor_ParamProfile.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "tests/model/CatalogueDefaults.h"

namespace
{
using Target = SynthGlobalData::ModTarget;

using vantor::test::catalogue;

// This ID sits in the model's list at position 263, directly before vec_osc2_phlink, yet it has no
// catalogue row and storing to it changes no field. The tests below therefore single it out
// wherever they pair IDs with catalogue rows or with fields.
const char* const placeholderId = "vec_osc1_phlinkdummy";

/** Offers every catalogue default of the model's IDs, as the processor does at start-up. */
void pushDefaults (SynthGlobalData& m)
{
    vantor::test::passCatalogueDefaults (m);
}

//==============================================================================
/** The test's own inventory of every field of the model. A parameter-fed field is named by
    the ID that must feed it; derived flags and non-parameter fields carry a '#'. */
struct Field
{
    // The kind decides how a field takes part in a comparison: changedFields leaves out derived
    // fields on request, while parameter and nonParameter fields are compared on each call. The
    // '#' prefix keeps the other names from matching an ID, so a diff can be checked directly
    // against an ID string.
    enum Kind { parameter, derived, nonParameter };
    std::string name;
    Kind kind;
    // Returns double so that bools, ints and floats share one reader type. Widening a float or an
    // int to double is exact, so the tests can compare results with == and still catch the
    // smallest change.
    std::function<double (const SynthGlobalData&)> read;
};

// Builds the list by hand instead of deriving it from the model's ID list, so a wrong entry in the
// model cannot hide itself. A field added to the model needs an entry here, or changes to it go
// unseen by changedFields.
std::vector<Field> inventory()
{
    std::vector<Field> f;
    auto add = [&f] (std::string name, Field::Kind kind, std::function<double (const SynthGlobalData&)> read)
    { f.push_back ({ std::move (name), kind, std::move (read) }); };

    // Expands one modulation target into seven entries: its value, two sources, two depths and two
    // derived flags. For "synth_port" these run from "synth_port" and "synth_port_modsrc1" to
    // "#synth_port#modState". The accessor t is copied into each reader because the readers
    // outlive this function. Slots are numbered from 1 in names and from 0 in the arrays.
    auto target = [&add] (const std::string& id, std::function<const Target& (const SynthGlobalData&)> t)
    {
        add (id, Field::parameter, [t] (const SynthGlobalData& m) { return t (m).value; });
        for (int s = 0; s < 2; ++s)
        {
            add (id + "_modsrc" + std::to_string (s + 1), Field::parameter, [t, s] (const SynthGlobalData& m) { return t (m).modsrc[s]; });
            add (id + "_moddep" + std::to_string (s + 1), Field::parameter, [t, s] (const SynthGlobalData& m) { return t (m).moddep[s]; });
        }
        add ("#" + id + "#modActive", Field::derived, [t] (const SynthGlobalData& m) { return t (m).modActive; });
        add ("#" + id + "#modState", Field::derived, [t] (const SynthGlobalData& m) { return t (m).modState; });
    };

// In both macros the expression refers to the reader's own parameter m, and [=] copies a loop
// index such as n or k, which is gone by the time the reader runs. The cast brings bool, int and
// float fields to the common double.
#define PARAM(id, expr) add (id, Field::parameter, [=] (const SynthGlobalData& m) { return (double) (expr); })
// Pastes "#" onto the name at compile time, so the name has to be a string literal and cannot
// carry a loop index. That is why the elements of an array share one name below.
#define OTHER(name, expr) add ("#" name, Field::nonParameter, [=] (const SynthGlobalData& m) { return (double) (expr); })

    // These fields are listed so that a store which strays into one of them shows up in a diff.
    // Being nonParameter, they are compared even when derived fields are left out.
    OTHER ("hostPpqPosition", m.hostPpqPosition);
    OTHER ("currentVoiceIndex", m.currentVoiceIndex);
    OTHER ("bpm", m.bpm);
    OTHER ("presetLoaded", m.presetLoaded);
    OTHER ("transportStarted", m.transportStarted);
    OTHER ("loopEndInBlock", m.loopEndInBlock);
    OTHER ("latencySamples", m.latencySamples);
    OTHER ("latencyChanged", m.latencyChanged);
    OTHER ("pressureValue", m.pressureValue);
    OTHER ("pitchBend", m.pitchBend);
    OTHER ("vibRateHz", m.vibRateHz);
    // Each element gets its own reader, so a change in one of them is noticed, although the diff
    // reports just the shared name.
    for (int k = 0; k < 6; ++k)
        OTHER ("engineMonoFlags", m.engineMonoFlags[(size_t) k]);
    for (int k = 0; k < 19; ++k)
        OTHER ("srcDisplayValues", m.srcDisplayValues[(size_t) k]);
    for (int p = 0; p < 5; ++p)
        for (int c = 0; c < 2; ++c)
            OTHER ("vecPathPoints", m.vecPathPoints[p][c]);
    // The phase link of the first unit is a nonParameter field because the ID in its list position
    // is the placeholder, which feeds nothing. The loop over the units further down skips n == 0
    // for the same reason.
    OTHER ("vec_osc1_phlink", m.vec_osc[0].phlink);
    // Added directly because OTHER would mark it nonParameter. As a derived field it stays out of
    // the diffs that expect a store to synth_masterboost to change that one field.
    add ("#boostChanged", Field::derived, [] (const SynthGlobalData& m) { return m.boostChanged; });
    // Four switches, vec_osc1_solo to vec_osc4_solo, feed this single field, so it carries its own
    // name instead of an ID. EveryIdFeedsExactlyItsOwnField handles the "_solo" IDs separately
    // because of this.
    add ("vecSoloIndex", Field::parameter, [] (const SynthGlobalData& m) { return m.vecSoloIndex; });

    PARAM ("oscmode", m.oscmode);
    PARAM ("midioutonoff", m.midioutonoff);
    for (int n = 0; n < 3; ++n)
    {
        const auto osc = "synth_mixer_osc" + std::to_string (n + 1);
        // The explicit return type matters. Without it the lambda would return a copy of the
        // target, and the reference handed on by std::function would refer to a temporary that no
        // longer exists.
        target (osc, [n] (const SynthGlobalData& m) -> const Target& { return m.synth_mixer_osc[n]; });
        target (osc + "pan", [n] (const SynthGlobalData& m) -> const Target& { return m.synth_mixer_oscpan[n]; });
        PARAM ("stepseqmenv" + std::to_string (n + 1) + "_mode", m.stepseqmenv_mode[n]);
    }
    target ("synth_mixer_noise", [] (const SynthGlobalData& m) -> const Target& { return m.synth_mixer_noise; });
    target ("synth_mixer_noisepan", [] (const SynthGlobalData& m) -> const Target& { return m.synth_mixer_noisepan; });
    target ("synth_port", [] (const SynthGlobalData& m) -> const Target& { return m.synth_port; });
    PARAM ("synth_portmode", m.synth_portmode);
    PARAM ("synth_voicemode", m.synth_voicemode);
    PARAM ("synth_voicenumb", m.synth_voicenumb);
    PARAM ("settings_monomode", m.settings_monomode);
    PARAM ("mulccassign", m.mulccassign);
    PARAM ("synth_transp", m.synth_transp);
    PARAM ("synth_fine", m.synth_fine);
    PARAM ("synth_mastervol", m.synth_mastervol);
    PARAM ("synth_masterlim", m.synth_masterlim);
    PARAM ("synth_masterboost", m.synth_masterboost);
    PARAM ("pbrange_lo", m.pbrange_lo);
    PARAM ("pbrange_hi", m.pbrange_hi);
    PARAM ("synth_sub_onoff", m.synth_sub_onoff);
    PARAM ("synth_sub_wave", m.synth_sub_wave);
    PARAM ("synth_sub_oct", m.synth_sub_oct);
    PARAM ("synth_sub_master", m.synth_sub_master);
    PARAM ("synth_oscsync", m.synth_oscsync);
    PARAM ("synth_modosc_mode", m.synth_modosc_mode);
    PARAM ("synth_modosc_syncmode", m.synth_modosc_syncmode);
    PARAM ("synth_modosc_fmopt", m.synth_modosc_fmopt);
    PARAM ("synth_modosc_fmpunch", m.synth_modosc_fmpunch);
    target ("synth_modosc_ctrl", [] (const SynthGlobalData& m) -> const Target& { return m.synth_modosc_ctrl; });
    target ("synth_modosc_ctrl2", [] (const SynthGlobalData& m) -> const Target& { return m.synth_modosc_ctrl2; });
    target ("synth_vib_rate", [] (const SynthGlobalData& m) -> const Target& { return m.synth_vib_rate; });
    target ("synth_vib_delay", [] (const SynthGlobalData& m) -> const Target& { return m.synth_vib_delay; });
    target ("synth_vib_fade", [] (const SynthGlobalData& m) -> const Target& { return m.synth_vib_fade; });
    target ("synth_vib_osc1dep", [] (const SynthGlobalData& m) -> const Target& { return m.synth_vib_osc1dep; });
    target ("synth_vib_osc2dep", [] (const SynthGlobalData& m) -> const Target& { return m.synth_vib_osc2dep; });
    target ("synth_vib_osc3dep", [] (const SynthGlobalData& m) -> const Target& { return m.synth_vib_osc3dep; });
    target ("synth_vib_osc4dep", [] (const SynthGlobalData& m) -> const Target& { return m.synth_vib_osc4dep; });
    PARAM ("settings_modsrc1", m.settings_modsrc1);
    PARAM ("settings_modsrc2", m.settings_modsrc2);
    for (int k = 0; k < 7; ++k)
        PARAM ("settings_modsrcmpstate" + std::to_string (k + 1), m.settings_modsrcmpstate[k]);

    for (int n = 0; n < 4; ++n)
    {
        const auto unit = "vec_osc" + std::to_string (n + 1);
        PARAM (unit + "_oct", m.vec_osc[n].oct);
        PARAM (unit + "_ph", m.vec_osc[n].ph);
        if (n > 0)
            PARAM (unit + "_phlink", m.vec_osc[n].phlink);
        target (unit + "_tune", [n] (const SynthGlobalData& m) -> const Target& { return m.vec_osc[n].tune; });
        target (unit + "_fine", [n] (const SynthGlobalData& m) -> const Target& { return m.vec_osc[n].fine; });
        target (unit + "_vol", [n] (const SynthGlobalData& m) -> const Target& { return m.vec_osc[n].vol; });
        target (unit + "_pan", [n] (const SynthGlobalData& m) -> const Target& { return m.vec_osc[n].pan; });
    }
    PARAM ("vec_osc_ctrlmode", m.vec_osc_ctrlmode);
    target ("vec_xy_xpos", [] (const SynthGlobalData& m) -> const Target& { return m.vec_xy_xpos; });
    target ("vec_xy_ypos", [] (const SynthGlobalData& m) -> const Target& { return m.vec_xy_ypos; });
    PARAM ("vec_path_mode", m.vec_path_mode);
    PARAM ("vec_path_tindiv", m.vec_path_tindiv);
    target ("vec_path_gtime", [] (const SynthGlobalData& m) -> const Target& { return m.vec_path_gtime; });
    PARAM ("vec_path_gtimemul", m.vec_path_gtimemul);
    for (int k = 0; k < 5; ++k)
    {
        PARAM ("vec_path_itime" + std::to_string (k + 1), m.vec_path_itime[k]);
        PARAM ("vec_path_itimemul" + std::to_string (k + 1), m.vec_path_itimemul[k]);
    }
    PARAM ("vec_rotm_onoff", m.vec_rotm_onoff);
    PARAM ("vec_rotm_dir", m.vec_rotm_dir);
    PARAM ("vec_rotm_ph", m.vec_rotm_ph);
    PARAM ("vec_rotm_sync", m.vec_rotm_sync);
    PARAM ("vec_rotm_synctyp", m.vec_rotm_synctyp);
    PARAM ("vec_rotm_syncspd", m.vec_rotm_syncspd);
    PARAM ("vec_rotm_spdmul", m.vec_rotm_spdmul);
    target ("vec_rotm_fspd", [] (const SynthGlobalData& m) -> const Target& { return m.vec_rotm_fspd; });
    target ("vec_rotm_wid", [] (const SynthGlobalData& m) -> const Target& { return m.vec_rotm_wid; });

#undef PARAM
#undef OTHER
    return f;
}

const std::vector<Field>& fields()
{
    // Built on the first call and then shared by all tests. One list serves every model because
    // the readers hold no model themselves and receive it as an argument.
    static const std::vector<Field> all = inventory();
    return all;
}

double readField (const SynthGlobalData& m, const std::string& name)
{
    // Takes the first entry with a matching name. For a name shared by array elements that is
    // element 0, so the later elements can be compared through changedFields but not read from
    // here.
    for (const auto& f : fields())
        if (f.name == name)
            return f.read (m);

    // A misspelt name is recorded as a failure without ending the test, since a function returning
    // double cannot use the fatal macros. The NaN returned next equals nothing, so an equality
    // check on the result fails as well.
    ADD_FAILURE() << "no field named " << name;
    return std::numeric_limits<double>::quiet_NaN();
}

/** Names of the fields whose values differ between two models; entry i of a repeated name
    (the non-parameter arrays) counts as the same name. */
std::set<std::string> changedFields (const SynthGlobalData& a, const SynthGlobalData& b, bool includeDerived)
{
    // A set drops repeats and ignores the order of the inventory, so a caller can compare the
    // result with a braced list of expected names. A NaN in a field counts as a difference even if
    // both models hold it.
    std::set<std::string> changed;
    for (const auto& f : fields())
        if ((includeDerived || f.kind != Field::derived) && f.read (a) != f.read (b))
            changed.insert (f.name);
    return changed;
}

// GoogleTest constructs a new fixture for each test, so stores made in one test do not reach the
// next. Tests modify m, or a local model, and diff it against reference to find which fields
// moved.
struct SynthGlobalDataTest : ::testing::Test
{
    SynthGlobalData m;          // list built, catalogue defaults pushed
    SynthGlobalData reference;  // the same, untouched by the test

    void SetUp() override
    {
        // The list has to exist before the defaults are pushed, because a model without its list
        // stores nothing. Both models get the same treatment, so both leave here with boostChanged
        // raised and that flag does not appear as a difference.
        for (auto* model : { &m, &reference })
        {
            model->createParamMap();
            pushDefaults (*model);
        }
    }

    void set (const char* id, float value) { m.setParamVal (id, value); }
    // Accepts inventory names, which includes '#' names such as "#synth_port#modActive" and the
    // shared "vecSoloIndex", not just parameter IDs.
    double get (const std::string& name) const { return readField (m, name); }
};

//==============================================================================
TEST_F (SynthGlobalDataTest, IdListHasItsSizeOrderAndCompanions)
{
    // Fatal on purpose, since the positions checked below mean nothing if the list has another
    // length.
    ASSERT_EQ (m.ids.size(), 267);
    ASSERT_EQ (SynthGlobalData::numParamIds, 267);

    // The positions follow from block sizes. A target takes five entries, so synth_mixer_osc1 at 0
    // puts its pan at 5. A vector unit takes one entry for the octave plus four targets, 1 + 4 * 5
    // = 21, so the units start at 114, 135, 156 and 177 and vec_osc_ctrlmode follows at 198. An ID
    // inserted in the middle shifts every later position.
    const std::pair<int, const char*> spots[] = {
        { 0, "synth_mixer_osc1" }, { 1, "synth_mixer_osc1_modsrc1" }, { 2, "synth_mixer_osc1_modsrc2" },
        { 3, "synth_mixer_osc1_moddep1" }, { 4, "synth_mixer_osc1_moddep2" }, { 5, "synth_mixer_osc1pan" },
        { 39, "synth_mixer_noisepan_moddep2" }, { 40, "stepseqmenv1_mode" }, { 42, "synth_port" },
        { 47, "synth_portmode" }, { 49, "synth_voicenumb" }, { 60, "synth_oscsync" }, { 61, "synth_vib_rate" },
        { 86, "oscmode" }, { 89, "synth_modosc_ctrl" }, { 99, "stepseqmenv3_mode" }, { 100, "synth_masterboost" },
        { 101, "settings_modsrc1" }, { 105, "settings_modsrcmpstate1" }, { 111, "settings_modsrcmpstate7" },
        { 112, "synth_modosc_fmpunch" }, { 113, "midioutonoff" }, { 114, "vec_osc1_oct" }, { 115, "vec_osc1_tune" },
        { 130, "vec_osc1_pan" }, { 135, "vec_osc2_oct" }, { 197, "vec_osc4_pan_moddep2" }, { 198, "vec_osc_ctrlmode" },
        { 199, "vec_xy_xpos" }, { 214, "synth_vib_osc4dep" }, { 219, "vec_rotm_onoff" }, { 225, "vec_rotm_fspd" },
        { 230, "vec_rotm_wid" }, { 235, "vec_path_mode" }, { 237, "vec_path_gtime" }, { 242, "vec_path_gtimemul" },
        { 243, "vec_path_itime1" }, { 248, "vec_path_itimemul1" }, { 253, "vec_rotm_spdmul" }, { 254, "mulccassign" },
        { 255, "vec_osc1_solo" }, { 259, "vec_osc1_ph" }, { 263, placeholderId }, { 264, "vec_osc2_phlink" },
        { 266, "vec_osc4_phlink" },
    };
    for (const auto& [position, id] : spots)
        EXPECT_EQ (m.ids[position].toStdString(), id) << "position " << position;

    // Unique entries; every one but the placeholder is a catalogue row; a target is always
    // followed by its four companions in slot order.
    std::set<juce::String> seen;
    for (int i = 0; i < m.ids.size(); ++i)
    {
        const auto& id = m.ids[i];
        EXPECT_TRUE (seen.insert (id).second) << "duplicate " << id;
        // Comparing the two conditions checks both directions at once: an ordinary ID must have a
        // catalogue row, and the placeholder must not have one. The lookup signals an unknown ID
        // with a negative index.
        EXPECT_EQ (catalogue().getParamIndexFromString (id) >= 0, id != placeholderId) << id;

        // The catalogue, not the model, decides what counts as a target: an ID is one if a row
        // with "_modsrc1" appended exists. The fatal bound check then ends the test before the
        // four companions are read beyond the list.
        if (catalogue().getParamIndexFromString (id + "_modsrc1") >= 0)
        {
            ASSERT_LT (i + 4, m.ids.size());
            EXPECT_EQ (m.ids[i + 1], id + "_modsrc1");
            EXPECT_EQ (m.ids[i + 2], id + "_modsrc2");
            EXPECT_EQ (m.ids[i + 3], id + "_moddep1");
            EXPECT_EQ (m.ids[i + 4], id + "_moddep2");
        }
    }

    // Every catalogue row of the families this model owns is listed.
    for (const auto& id : catalogue().paramIds)
        for (const char* prefix : { "vec_", "synth_mixer_", "synth_vib_", "synth_sub_", "settings_", "synth_modosc_" })
        {
            // This is the converse of the check above. There each listed ID needs a row; here each
            // row with one of these prefixes must be listed, so a parameter added to the catalogue
            // under such a prefix fails until the model lists it too.
            if (id.startsWith (prefix))
            {
                EXPECT_TRUE (m.ids.contains (id)) << id;
            }
        }

    // A second call rebuilds the same list instead of appending.
    const auto before = m.ids;
    // The list was copied first, so the comparison is with the old contents. Appending would give
    // 534 entries instead of 267.
    m.createParamMap();
    EXPECT_EQ (m.ids, before);
}

TEST_F (SynthGlobalDataTest, ConstructionValuesAreTheConvertedCatalogueDefaults)
{
    // No list is built and no defaults are pushed here, so whatever this model holds comes from
    // construction alone.
    const SynthGlobalData fresh;

    // Every field, parameter-fed or not, already holds what the default push leaves in it;
    // only the boost flag records that the push stored the boost switch.
    for (const auto& f : fields())
    {
        if (f.name != "#boostChanged")
        {
            EXPECT_EQ (f.read (fresh), f.read (m)) << f.name;
        }
    }
    EXPECT_FALSE (fresh.boostChanged);
    EXPECT_TRUE (m.boostChanged);

    // Spot values written by hand from the catalogue and the conversions.
    const std::pair<const char*, double> defaults[] = {
        { "synth_mixer_osc1", 1.0 }, { "synth_mixer_osc2", 0.0 }, { "synth_mixer_osc3pan", 0.5 },
        { "synth_portmode", 1 }, { "synth_voicenumb", 6 }, { "synth_mastervol", 0.5 }, { "pbrange_lo", 2 },
        { "pbrange_hi", 2 }, { "synth_sub_onoff", 1 }, { "synth_sub_oct", 1 }, { "synth_modosc_ctrl", 0.5 },
        { "synth_vib_rate", 0.5 }, { "settings_modsrcmpstate1", 1 }, { "settings_modsrcmpstate7", 1 },
        { "vec_osc1_oct", 0 }, { "vec_osc4_oct", 0 }, { "vec_osc2_vol", 1 }, { "vec_osc3_pan", 0.5 },
        { "vec_osc2_phlink", 1 }, { "vec_osc4_phlink", 1 }, { "vec_xy_ypos", 0.5 }, { "vec_path_gtime", 0.785f },
        { "vec_path_gtimemul", 1 }, { "vec_path_itimemul5", 1 }, { "vec_path_itime3", 0.785f },
        { "vec_rotm_spdmul", 0.211f * 19.0f + 1.0f }, { "vec_rotm_fspd", 0.3f }, { "vec_rotm_wid", 0.3f },
        { "vecSoloIndex", -1 }, { "#synth_port#modActive", 0 }, { "#vec_osc1_vol#modState", 0 },
    };
    // The comparison is exact and in double, which is why values such as 0.785f carry the suffix:
    // the double 0.785 is a different number from the float widened to double. Values like 0.5 are
    // exact in both types.
    for (const auto& [name, value] : defaults)
        EXPECT_EQ (get (name), value) << name;
    // Checks the hand-computed result, 0.211 * 19 + 1 = 5.009, with a tolerance, because the float
    // arithmetic need not land exactly on the float nearest to 5.009.
    EXPECT_NEAR (m.vec_rotm_spdmul, 5.009f, 1.0e-5f);

    // Fields no parameter feeds.
    EXPECT_EQ (m.hostPpqPosition, -1.0f);
    EXPECT_EQ (m.currentVoiceIndex, -1);
    EXPECT_EQ (m.bpm, 120.0f);
    EXPECT_EQ (m.latencySamples, -1);
    EXPECT_FALSE (m.latencyChanged || m.presetLoaded || m.transportStarted || m.loopEndInBlock);
    EXPECT_TRUE (m.vec_osc[0].phlink);
    const float points[5][2] = { { 0.5f, 0.5f }, { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 0.0f } };
    for (int p = 0; p < 5; ++p)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (m.vecPathPoints[p][c], points[p][c]);
}

TEST_F (SynthGlobalDataTest, EveryIdFeedsExactlyItsOwnField)
{
    for (const auto& id : m.ids)
    {
        // A new model for each ID, so the diff shows the effect of one store and nothing left over
        // from earlier IDs.
        SynthGlobalData changed;
        changed.createParamMap();
        pushDefaults (changed);

        const int row = catalogue().getParamIndexFromString (id);
        // Picks a value that must differ from the default: 0 where the default is non-zero,
        // otherwise 1. For synth_voicenumb the field goes from 6 to 0; for vec_path_gtimemul it
        // goes from 1 to 30. The placeholder has no row, so the test of row >= 0 keeps getDefVal
        // from being called with a negative index and yields 1.
        const float value = row >= 0 && catalogue().getDefVal (row) != 0.0f ? 0.0f : 1.0f;
        changed.setParamVal (id, value);

        // Derived flags are left out so that the expected set is exactly one name. The placeholder
        // is checked with them included, since it must not move even a flag.
        const auto diff = changedFields (changed, reference, false);
        if (id == placeholderId)
            EXPECT_TRUE (changedFields (changed, reference, true).empty()) << id;
        else if (id.endsWith ("_solo"))
            EXPECT_EQ (diff, std::set<std::string> { "vecSoloIndex" }) << id;
        else
            EXPECT_EQ (diff, std::set<std::string> { id.toStdString() }) << id;
    }
}

TEST_F (SynthGlobalDataTest, StoringRules)
{
    struct Case { const char* id; float value; const char* field; double expected; };
    // The rows run in order on one model, and each is read back directly after its store. The
    // scaled values follow simple formulas: octaves are the input minus 2, so 4 gives 2; the path
    // time multipliers are input * 29 + 1, so 0.5 gives 15.5; the rotation multiplier is input *
    // 19 + 1, so 1 gives 20. Pans are held between 0.000001 and 0.999999.
    const Case cases[] = {
        // pans are clamped, levels are not
        { "synth_mixer_osc1pan", 1.0f, "synth_mixer_osc1pan", 0.999999f },
        { "synth_mixer_osc1pan", 0.0f, "synth_mixer_osc1pan", 1.0e-6f },
        { "synth_mixer_osc2pan", 0.3f, "synth_mixer_osc2pan", 0.3f },
        { "synth_mixer_noisepan", -4.0f, "synth_mixer_noisepan", 1.0e-6f },
        { "vec_osc3_pan", 7.0f, "vec_osc3_pan", 0.999999f },
        { "synth_mixer_osc1", 1.0f, "synth_mixer_osc1", 1.0f },
        { "synth_mixer_osc3", 1.7f, "synth_mixer_osc3", 1.7f },
        // floats as they come
        { "synth_transp", -24.0f, "synth_transp", -24.0f },
        { "synth_fine", 33.3f, "synth_fine", 33.3f },
        { "vec_rotm_ph", 0.25f, "vec_rotm_ph", 0.25f },
        { "vec_path_itime2", 0.1f, "vec_path_itime2", 0.1f },
        { "synth_port_moddep2", -0.75f, "synth_port_moddep2", -0.75f },
        // offsets and scales
        { "vec_osc2_oct", 0.0f, "vec_osc2_oct", -2.0f },
        { "vec_osc4_oct", 4.0f, "vec_osc4_oct", 2.0f },
        { "vec_path_gtimemul", 1.0f, "vec_path_gtimemul", 30.0f },
        { "vec_path_gtimemul", 0.0f, "vec_path_gtimemul", 1.0f },
        { "vec_path_itimemul3", 0.5f, "vec_path_itimemul3", 15.5f },
        { "vec_rotm_spdmul", 1.0f, "vec_rotm_spdmul", 20.0f },
        // whole numbers truncated toward zero
        { "synth_voicenumb", 6.9f, "synth_voicenumb", 6 },
        { "synth_voicenumb", -0.9f, "synth_voicenumb", 0 },
        { "oscmode", 3.999f, "oscmode", 3 },
        { "vec_rotm_syncspd", -1.5f, "vec_rotm_syncspd", -1 },
        { "vec_osc2_ph", 181.0f, "vec_osc2_ph", 181 },
        { "settings_modsrcmpstate4", 0.0f, "settings_modsrcmpstate4", 0 },
        { "settings_modsrc2", 1.0f, "settings_modsrc2", 1 },
        // sources are truncated
        { "synth_port_modsrc1", 7.8f, "synth_port_modsrc1", 7 },
        { "vec_xy_xpos_modsrc2", 23.0f, "vec_xy_xpos_modsrc2", 23 },
        // switches are on above 0.5
        { "synth_masterlim", 0.5f, "synth_masterlim", 0 },
        { "synth_masterlim", 0.5001f, "synth_masterlim", 1 },
        { "midioutonoff", 0.51f, "midioutonoff", 1 },
        { "synth_sub_onoff", 0.5f, "synth_sub_onoff", 0 },
        { "vec_osc2_phlink", 0.5f, "vec_osc2_phlink", 0 },
        { "vec_path_tindiv", 1.0f, "vec_path_tindiv", 1 },
        { "synth_masterboost", 0.9f, "synth_masterboost", 1 },
    };

    for (const auto& c : cases)
    {
        set (c.id, c.value);
        // Allows a difference of a few units in the last place, so the scaled rows do not depend
        // on how the model orders its arithmetic. Both sides are narrowed to float because the
        // macro compares floats.
        EXPECT_FLOAT_EQ ((float) get (c.field), (float) c.expected) << c.id << " = " << c.value;
    }
}

TEST_F (SynthGlobalDataTest, UnusableValuesAreHandledQuietly)
{
    // A huge whole number stays defined and positive; non-finite values are dropped.
    set ("synth_voicenumb", 1.0e20f);
    // 1.0e20 lies far beyond the range of int, and converting such a float directly is undefined
    // in C++, so the model has to limit it first. The test asks just for a positive result and
    // fixes no particular limit.
    EXPECT_GT (m.synth_voicenumb, 0);

    // Known values go in first, so that a dropped store is visible as the old value surviving.
    // 0.25 is exact in float and lies inside the pan limits, so it can be compared with ==.
    set ("synth_voicenumb", 4.0f);
    set ("synth_mixer_osc2", 0.25f);
    set ("synth_mixer_osc2pan", 0.25f);
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        // The four IDs cover the different ways of storing: a truncated whole number, an unclamped
        // level, a clamped pan and a modulation depth. The depth was not set beforehand and must
        // keep its default of 0.
        set ("synth_voicenumb", bad);
        set ("synth_mixer_osc2", bad);
        set ("synth_mixer_osc2pan", bad);
        set ("synth_mixer_osc2_moddep1", bad);
    }
    EXPECT_EQ (m.synth_voicenumb, 4);
    EXPECT_EQ (m.synth_mixer_osc[1].value, 0.25f);
    EXPECT_EQ (m.synth_mixer_oscpan[1].value, 0.25f);
    EXPECT_EQ (m.synth_mixer_osc[1].moddep[0], 0.0f);
}

TEST_F (SynthGlobalDataTest, SoloSwitchesKeepOneSoloUnit)
{
    struct Step { const char* id; float value; int soloIndex; };
    // Each row builds on the state left by the one before, so the order matters. The index counts
    // from 0, with -1 for no solo unit. Switching a unit off clears the index just when that unit
    // holds it: in the sixth row unit 3 goes off while unit 2 is solo, and the index stays 1.
    const Step steps[] = {
        { "vec_osc3_solo", 1.0f, 2 },
        { "vec_osc1_solo", 0.0f, 2 },   // not the solo unit: nothing changes
        { "vec_osc3_solo", 0.0f, -1 },
        { "vec_osc3_solo", 1.0f, 2 },
        { "vec_osc2_solo", 1.0f, 1 },   // another unit takes over
        { "vec_osc3_solo", 0.0f, 1 },
        { "vec_osc2_solo", 0.5f, -1 },  // 0.5 is off
        { "vec_osc4_solo", 0.51f, 3 },
    };
    for (const auto& s : steps)
    {
        set (s.id, s.value);
        EXPECT_EQ (m.vecSoloIndex, s.soloIndex) << s.id << " = " << s.value;
    }
}

TEST_F (SynthGlobalDataTest, ModulationSlotsDriveTheirTargetsFlags)
{
    // The worked sequence on the second oscillator level.
    struct Step { const char* id; float value; bool active; int state; };
    // A slot counts once both its source and its depth are non-zero; a negative depth counts too.
    // modState adds 1 for the first slot and 2 for the second, and modActive is true while
    // modState is not 0. Source 3 with depth 0 gives 0, depth -0.5 gives 1, the second slot at 8
    // and 0.2 makes it 3, clearing the first source leaves 2, and clearing the second depth
    // returns to 0.
    const Step steps[] = {
        { "synth_mixer_osc2_modsrc1", 3.0f, false, 0 },
        { "synth_mixer_osc2_moddep1", 0.0f, false, 0 },
        { "synth_mixer_osc2_moddep1", -0.5f, true, 1 },
        { "synth_mixer_osc2_modsrc2", 8.0f, true, 1 },
        { "synth_mixer_osc2_moddep2", 0.2f, true, 3 },
        { "synth_mixer_osc2_modsrc1", 0.0f, true, 2 },
        { "synth_mixer_osc2_moddep2", 0.0f, false, 0 },
    };
    for (const auto& s : steps)
    {
        set (s.id, s.value);
        EXPECT_EQ (m.synth_mixer_osc[1].modActive, s.active) << s.id << " = " << s.value;
        EXPECT_EQ (m.synth_mixer_osc[1].modState, s.state) << s.id << " = " << s.value;
    }

    // A depth without a source leaves the portamento unmodulated.
    set ("synth_port_moddep1", 0.3f);
    EXPECT_FALSE (m.synth_port.modActive);
}

TEST_F (SynthGlobalDataTest, EveryTargetsCompanionsReachOnlyItsOwnFlags)
{
    for (const auto& id : m.ids)
    {
        // Selects the targets by their listed companion; single parameters and the companions
        // themselves are skipped.
        if (! m.ids.contains (id + "_modsrc1"))
            continue;

        SynthGlobalData t;
        t.createParamMap();
        pushDefaults (t);
        const std::string active = "#" + id.toStdString() + "#modActive";
        const std::string state = "#" + id.toStdString() + "#modState";

        // The depth goes in first and has no effect on the flags while the source is still 0. The
        // source then completes the second slot, giving state 2. The sequence test above fills its
        // slots in the opposite order, source before depth.
        t.setParamVal (id + "_moddep2", 0.4f);
        t.setParamVal (id + "_modsrc2", 12.0f);
        EXPECT_EQ (readField (t, state), 2) << id;

        // Only this target's value-free fields and flags moved.
        const std::set<std::string> expected { id.toStdString() + "_moddep2", id.toStdString() + "_modsrc2", active, state };
        EXPECT_EQ (changedFields (t, reference, true), expected) << id;

        // Changing the value alone does not recompute the flags.
        t.setParamVal (id, 0.1f);
        EXPECT_EQ (readField (t, active), 1) << id;
    }
}

TEST_F (SynthGlobalDataTest, UpdateModActiveStatesIgnoresUnknownTargets)
{
    // Slots written behind the model's back: only a valid (group, index) settles the flags.
    m.vec_osc[3].tune.modsrc[0] = 4;
    m.vec_osc[3].tune.moddep[0] = 0.5f;

    // The pairs cover a group beyond the end, a negative group, an index past the four units and a
    // negative index. The last pair, 16 and 2, is valid but belongs to the neighbouring unit,
    // whose slots are empty, so it must leave unit 4 alone.
    for (const auto& [group, index] : { std::pair { 27, 0 }, { -1, 0 }, { 16, 4 }, { 16, -1 }, { 16, 2 } })
        m.updateModActiveStates (group, index);
    EXPECT_FALSE (m.vec_osc[3].tune.modActive);
    EXPECT_EQ (changedFields (m, reference, true),
               (std::set<std::string> { "vec_osc4_tune_modsrc1", "vec_osc4_tune_moddep1" }));

    // Group 16 is the tune of the vector units and index 3 the fourth of them. Just its first slot
    // is filled, hence state 1.
    m.updateModActiveStates (16, 3);
    EXPECT_TRUE (m.vec_osc[3].tune.modActive);
    EXPECT_EQ (m.vec_osc[3].tune.modState, 1);
}

TEST_F (SynthGlobalDataTest, BoostFlagIsRaisedOnEveryStore)
{
    for (float value : { 0.0f, 0.0f, 1.0f, 1.0f })
    {
        // Lowered before each store, because SetUp already left it raised and the model would
        // otherwise pass without doing anything. The repeated values show that storing an
        // unchanged switch raises it as well.
        m.boostChanged = false;
        set ("synth_masterboost", value);
        EXPECT_TRUE (m.boostChanged);
        EXPECT_EQ (m.synth_masterboost, value > 0.5f);
    }
}

TEST_F (SynthGlobalDataTest, MembershipThroughIsContain)
{
    // IDs the model does not list: refused, nothing changes.
    for (const char* id : { "vec_osc1_phlink", "dummy", "synth_osc1_tune", "SYNTH_VOICENUMB", "synth_voicenumb ", "" })
    {
        // isContain both answers whether the ID is listed and stores the value if it is. Matching
        // is exact: another letter case or a trailing space is refused. The voice count defaults
        // to 6, so a stray store of 1 under such a spelling would show in the diff.
        EXPECT_FALSE (m.isContain (id, 1.0f)) << id;
        EXPECT_TRUE (changedFields (m, reference, true).empty()) << id;
    }

    // The placeholder is listed but feeds nothing; unit 1 stays phase-linked.
    EXPECT_TRUE (m.isContain (placeholderId, 0.0f));
    EXPECT_TRUE (changedFields (m, reference, true).empty());
    EXPECT_TRUE (m.vec_osc[0].phlink);

    // First and last entries are stored.
    EXPECT_TRUE (m.isContain ("synth_mixer_osc1", 0.3f));
    EXPECT_EQ (m.synth_mixer_osc[0].value, 0.3f);
    EXPECT_TRUE (m.isContain ("vec_osc4_phlink", 0.0f));
    EXPECT_FALSE (m.vec_osc[3].phlink);

    // Before the list exists nothing is owned or stored.
    SynthGlobalData empty;
    // Without createParamMap the list is empty, so isContain finds no match, and setParamVal,
    // called directly, stores nothing either. The voice count stays at its construction value of 6
    // instead of taking 3.
    EXPECT_FALSE (empty.isContain ("synth_voicenumb", 3.0f));
    empty.setParamVal ("synth_voicenumb", 3.0f);
    EXPECT_EQ (empty.synth_voicenumb, 6);
}
} // namespace

namespace
{
// Runs without the fixture and pushes no defaults, so the portamento starts from its construction
// values. Sources are held to 0 to 23: 30 is stored as 23 and -4 as 0.
TEST (ModelSourceClamp, EveryModelStoresSourcesWithinTheirRange)
{
    SynthGlobalData global;
    global.createParamMap();
    global.setParamVal ("synth_port_modsrc1", 30.0f);
    global.setParamVal ("synth_port_moddep1", 0.5f);
    EXPECT_EQ (global.synth_port.modsrc[0], 23);
    global.setParamVal ("synth_port_modsrc1", -4.0f);
    EXPECT_EQ (global.synth_port.modsrc[0], 0);
    // The flag follows the stored source, not the offered one. With a depth of 0.5 in place, a
    // source of -4 taken as it came would be non-zero and count as active; held to 0 it leaves the
    // slot empty.
    EXPECT_FALSE (global.synth_port.modActive);
}
} // namespace

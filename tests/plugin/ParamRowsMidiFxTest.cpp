/*
 * Checks the parameter catalogue in Vantor_ParamProfile for the MIDI effect rows 569 to 1125, the
 * bypass row 1912 and the later rows 1914 to 2238. Hand-written spot rows pin exact values at the
 * family edges, while loops over those ranges check general rules such as group, step size and
 * discrete flag. Two more tests rely on the order of the table: companion rows are checked against
 * their target, and later units against the first unit a fixed distance earlier. Each test builds
 * its own const profile, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include "ParamRowsTestSupport.h"

#include <utility>
#include <vector>

namespace
{
// Both ends of a range are inclusive, so 569 to 1125 is 557 rows. The row totals and mirror
// distances further down are written as plain numbers, so moving a bound means updating them too.
constexpr int firstMidiFxRow = 569;
constexpr int lastMidiFxRow = 1125;
// This row stands alone: it belongs to the MIDI effect group although it lies far past that block,
// so it needs its own range and its own case in expectedGroup.
constexpr int midiFxBypassRow = 1912;
// Row 1913 lies between the bypass row and this one and is not visited by these tests.
constexpr int firstLaterRow = 1914;
constexpr int lastLaterRow = 2238;

using paramrows::SpotRow;

// First and last row of every family, companion rows (including the ones named from a
// shortened or unspaced prefix), later units, and every row whose name, default or flag
// breaks its family's pattern.
const SpotRow spotRows[] = {
    // octave, transposer, scaler, velocity
    { 569, "fx_oct_onoff", "FX Oct OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 570, "fx_oct", "FX Oct", -2.0f, 2.0f, 1.0f, 0.0f, true },
    { 572, "fx_tp", "FX TP", -12.0f, 12.0f, 1.0f, 0.0f, true },
    { 575, "fx_scale_rootshft", "FX Scale Root Shift", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 578, "fx_vel_rnghi", "FX Vel Rng Hi", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 579, "fx_vel_rnglo", "FX Vel Rng Lo", 0.0f, 1.0f, 0.0f, 0.0f, false },
    // harmonizer: six interleaved shift/velocity pairs
    { 582, "fx_harm_vel1", "FX Harm Vel1", 0.01f, 2.0f, 0.0f, 1.0f, false },
    { 591, "fx_harm_pshift6", "FX Harm P-Shift6", -36.0f, 36.0f, 1.0f, 0.0f, true },
    { 592, "fx_harm_vel6", "FX Harm Vel6", 0.01f, 2.0f, 0.0f, 1.0f, false },
    // note chance
    { 594, "fx_chance_ch", "FX Chance", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 597, "fx_chance_tarkey1", "FX Chance TarKey1", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 608, "fx_chance_tarkey12", "FX Chance TarKey12", 0.0f, 1.0f, 1.0f, 1.0f, true },
    // note echo: the step switches are continuous rows
    { 610, "fx_necho_delay_stime", "FX Note Echo Sync Time", 0.0f, 15.0f, 1.0f, 0.0f, true },
    { 614, "fx_necho_repeat", "FX Note Echo Repeat", 0.0f, 7.0f, 1.0f, 3.0f, true },
    { 623, "fx_necho_stepvel8", "FX Note Echo StepVel8", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 624, "fx_necho_steponoff1", "FX Note Echo StepOn1", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 639, "fx_necho_stepshift8", "FX Note Echo StepShift8", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // arpeggiator, unit-wide and layer 1
    { 640, "fx_arp_onoff", "Arp OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 641, "fx_arp_layer", "Arp Layer", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 642, "fx_arpunit1_onoff", "ArpUnit1 OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 646, "fx_arpunit1_size", "ArpUnit1 StepSize", 1.0f, 31.0f, 1.0f, 15.0f, true },
    { 648, "fx_arpunit1_spd", "ArpUnit1 SyncSpeed", 0.0f, 29.0f, 1.0f, 7.0f, true },
    { 656, "fx_arpunit1_inhigh", "ArpUnit1 Note High", 0.0f, 127.0f, 1.0f, 127.0f, true },
    { 657, "fx_arpunit1_tab", "ArpUnit1 Tab", 0.0f, 4.0f, 1.0f, 0.0f, true },
    { 658, "fx_arpunit1_snap", "Dummy", 0.0f, 3.0f, 1.0f, 0.0f, true },
    { 660, "fx_arpunit1_pitch1", "FX ArpUnit1 Pitch1", 0.0f, 24.0f, 1.0f, 12.0f, true },
    { 723, "fx_arpunit1_steponoff32", "FX ArpUnit1 Step OnOff32", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 756, "fx_arpunit1_stepvel1", "FX ArpUnit1 Step Vel1", 0.0f, 1.0f, 0.0f, 0.9f, false },
    { 883, "fx_arpunit1_stepoct32", "FX ArpUnit1 Step Oct32", 0.0f, 4.0f, 1.0f, 2.0f, true },
    // arpeggiator layer 2: starts off, and its speed row has its own name
    { 884, "fx_arpunit2_onoff", "ArpUnit2 OnOff", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 890, "fx_arpunit2_spd", "ArpUnit2 Speed", 0.0f, 29.0f, 1.0f, 7.0f, true },
    { 900, "fx_arpunit2_snap", "Dummy", 0.0f, 3.0f, 1.0f, 0.0f, true },
    { 1125, "fx_arpunit2_stepoct32", "FX ArpUnit2 Step Oct32", 0.0f, 4.0f, 1.0f, 2.0f, true },
    // rack bypass
    { 1912, "byp_midifx", "Bypass MidiFX", 0.0f, 1.0f, 1.0f, 0.0f, true },
    // master boost and arpeggiator step modulation
    { 1914, "synth_masterboost", "Synth Master Boost", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 1915, "fx_arpunit1_stepmod1", "FX ArpUnit1 StepMod1", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 1978, "fx_arpunit2_stepmod32", "FX ArpUnit2 StepMod32", 0.0f, 1.0f, 0.0f, 0.0f, false },
    // settings, envelope loop and type
    { 1980, "settings_modsrc2", "Settings ModSrc2", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 1981, "synth_ampenv_loop", "Dummy", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 1984, "synth_modenv3_loop", "Dummy", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 1985, "settings_monomode", "Mono Mode", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 1995, "synth_modenv3_type", "Synth ModEnv3 Type", 0.0f, 1.0f, 1.0f, 0.0f, true },
    // oscillator tune range and phase position
    { 1988, "synth_osc3_tunerng", "Osc3 Tune Range", 0.0f, 3.0f, 1.0f, 0.0f, true },
    { 1989, "synth_osc1_phpos", "Osc1 Phase Pos", 0.0f, 101.0f, 1.0f, 0.0f, true },
    // mono/poly states: stepped but not flagged discrete, named by number alone
    { 1997, "settings_modsrcmpstate1", "1", 0.0f, 1.0f, 1.0f, 1.0f, false },
    { 2003, "settings_modsrcmpstate7", "7", 0.0f, 1.0f, 1.0f, 1.0f, false },
    // Mod OSC options and mix curves
    { 1996, "synth_modosc_fmopt", "Synth ModOsc FM Opt", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 2004, "synth_modosc_fmpunch", "Synth ModOsc FM LinInterp", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 2006, "fx_revdelay_mix_exp", "FX ReDelay D/W EXP", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 2010, "fx_reverb_mix_exp", "FX Reverb D/W EXP", 0.0f, 1.0f, 1.0f, 0.0f, true },
    // PD OSC: oscillator 2's multiplier is named differently from its companions
    { 2011, "synth_pdosc_x1", "Synth PdOsc X1", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 2012, "synth_pdosc_x1_modsrc1", "Synth PdOsc X1 ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 2030, "synth_pdosc_y2_moddep2", "Synth PdOsc Y2 ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 2031, "synth_pdosc1_yrange", "PdOsc1 Y Mul", 1.0f, 5.0f, 0.0f, 1.0f, false },
    { 2036, "synth_pdosc2_yrange", "PdOsc2 Y Range", 1.0f, 5.0f, 0.0f, 1.0f, false },
    { 2037, "synth_pdosc2_yrange_modsrc1", "PdOsc2 Y Mul ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 2041, "midioutonoff", "Midi Out On/Off", 0.0f, 1.0f, 1.0f, 0.0f, true },
    // Vec OSC units: companions named "Vec <N><word>"
    { 2042, "vec_osc1_oct", "Vec Osc1 Oct", 0.0f, 4.0f, 1.0f, 2.0f, true },
    { 2044, "vec_osc1_tune_modsrc1", "Vec 1Tune ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 2048, "vec_osc1_fine", "Vec Osc1 Fine", -1.0f, 1.0f, 0.01f, 0.0f, false },
    { 2111, "vec_osc4_fine", "Vec Osc4 Fine", -1.0f, 1.0f, 0.01f, 0.0f, false },
    { 2125, "vec_osc4_pan_moddep2", "Vec 4Pan ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 2126, "vec_osc_ctrlmode", "Vec Osc CtrlMode", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 2127, "vec_xy_xpos", "Vec XY Pad X Pos", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 2135, "vec_xy_ypos_moddep1", "Vec XY Pad Y Pos ModD1", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 2142, "synth_vib_osc4dep", "Synth Vibrator Osc4", 0.0f, 1.0f, 0.0f, 0.0f, false },
    // rotary motion: the free speed's companions use a shorter prefix
    { 2153, "vec_rotm_spdmul", "RotM SpdMul", 0.0f, 1.0f, 0.0f, 0.211f, false },
    { 2154, "vec_rotm_fspd", "RotM FreeSpd", 0.0f, 1.0f, 0.0f, 0.3f, false },
    { 2155, "vec_rotm_fspd_modsrc1", "RotM Spd ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 2163, "vec_rotm_wid_moddep2", "RotM Width ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // path: the global time's companions have no blank before "ModS"/"ModD"
    { 2166, "vec_path_gtime", "Vec Path G-Time", 0.0f, 1.0f, 0.0f, 0.785f, false },
    { 2167, "vec_path_gtime_modsrc1", "Vec Path G-TimeModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 2170, "vec_path_gtime_moddep2", "Vec Path G-TimeModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 2176, "vec_path_itime5", "Vec Path I-Time5", 0.0f, 1.0f, 0.0f, 0.785f, false },
    { 2181, "vec_path_itimemul5", "Vec Path I-Time Mul5", 0.0f, 1.0f, 0.0f, 0.0f, false },
    // solo, phase, spare rows and phase link (none for unit 1)
    { 2182, "vec_osc1_solo", "Vec Osc1 Solo", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 2189, "vec_osc4_ph", "VecOsc4 Phase Pos", 0.0f, 361.0f, 1.0f, 0.0f, true },
    { 2190, "dummy", "Dummy", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 2191, "vec_osc2_phlink", "Vec Osc2 PhLink", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 2194, "mulccassign", "Dummy", 0.0f, 1.0f, 1.0f, 0.0f, true },
    // Pluck OSC
    { 2195, "plk_osc1_aenv", "Pluck OSC1 Env", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 2217, "plk_osc2_aenv", "Pluck OSC2 Env", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 2229, "plk_osc2_body", "Pluck OSC2 Body", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 2238, "plk_osc2_dec_moddep2", "Pluck OSC2 Dec ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
};

// These seven rows have an interval of 1 and yet must not be flagged discrete. The bounds are
// tight: the neighbours 1996 and 2004 are stepped rows that do carry the flag.
bool isMonoPolyStateRow (int i) { return i >= 1997 && i <= 2003; }

// Companion IDs end in "_modsrc" or "_moddep" and one slot digit; the settings rows
// ("settings_modsrc1", "settings_modsrcmpstate1") only look alike.
bool isCompanionId (const juce::String& id, const char* kind)
{
    // The prefix test is needed because "settings_modsrc2" without its last digit ends in
    // "_modsrc" and would otherwise count as a companion. An empty ID gives false, as it has no
    // last digit. Since one character is dropped, a two-digit slot would not be recognised.
    return ! id.startsWith ("settings_")
        && id.dropLastCharacters (1).endsWith (kind)
        && juce::CharacterFunctions::isDigit (id.getLastCharacter());
}

// Meaningful just for the rows visited here, since an index below 569 would also give 2. The group
// follows position, not the ID: "fx_arpunit1_stepmod1" at 1915 is an arpeggiator row but is
// expected in group 0.
int expectedGroup (int i) { return i <= lastMidiFxRow || i == midiFxBypassRow ? 2 : 0; }

template <typename Fn>
void forEachRow (Fn&& fn)
{
    // The three ranges skip 1126 to 1911 and 1913. Whole-range tests go through this one list, so
    // the totals they compare with stay tied to the same rows.
    paramrows::forEachRowIn ({ { firstMidiFxRow, lastMidiFxRow },
                               { midiFxBypassRow, midiFxBypassRow },
                               { firstLaterRow, lastLaterRow } },
                             fn);
}
} // namespace

TEST (ParamRowsmidifx, SpotRowsMatchTheCatalogue)
{
    const Vantor_ParamProfile profile;

    // After index, ID and name, a spot row holds start, end, interval, default and discrete flag:
    // row 646 runs from 1 to 31 in steps of 1, starts at 15 and is discrete. The group is not part
    // of the row, so the callback checks it separately.
    paramrows::expectSpotRowsMatch (profile, spotRows, [&] (const SpotRow& row)
    {
        EXPECT_EQ (profile.paramGroups[row.index], expectedGroup (row.index));
    });
}

TEST (ParamRowsmidifx, EveryIndexHoldsOneWellFormedRow)
{
    const Vantor_ParamProfile profile;
    int filled = 0;
    int companions = 0;

    forEachRow ([&] (int i)
    {
        // The same assertions run for 883 rows, so the trace is what tells which index failed.
        SCOPED_TRACE (i);
        const auto id = profile.getParamID (i);
        // Counting instead of stopping at an empty ID lets the loop report its other findings
        // first; the total is compared after the loop.
        if (id.isNotEmpty())
            ++filled;
        // An ID can match one kind at most, so a row is counted once.
        if (isCompanionId (id, "_modsrc") || isCompanionId (id, "_moddep"))
            ++companions;

        paramrows::expectWellFormedIdAndName (profile, i);
        EXPECT_EQ (profile.paramGroups[i], expectedGroup (i));

        const auto range = profile.getValRange (i);
        // An interval of 0 means a continuous range, 1 a whole-number step and 0.01 a fine step.
        // The comparison is exact, so a row with a computed interval that is slightly off would
        // fail.
        EXPECT_TRUE (range.interval == 0.0f || range.interval == 1.0f || range.interval == 0.01f);
        // Works in both directions: a stepped row without the flag fails, and so does a continuous
        // row with it. Row 2048, with interval 0.01, counts as not discrete, and rows 1997 to 2003
        // are the one exception among interval 1 rows.
        EXPECT_EQ (profile.discreteIndices.contains (i), range.interval == 1.0f && ! isMonoPolyStateRow (i));
        paramrows::expectDefaultIsLegal (profile, i);
    });

    // The three terms are the sizes of the three ranges, 883 rows in total. A single empty ID
    // lowers the count and fails here.
    EXPECT_EQ (filled, 557 + 1 + 325);
    // A target has two source rows and two depth rows, so 37 targets give 148 companions. Adding a
    // modulated target in these ranges means raising the 37.
    EXPECT_EQ (companions, 37 * 4);   // PD 6, Vec units 16, XY 2, vibrato 2, rotary 2, path 1, Pluck 8
}

TEST (ParamRowsmidifx, CompanionRowsFollowTheirTarget)
{
    const Vantor_ParamProfile profile;

    // Each "_modsrcJ" / "_moddepJ" row sits at a fixed offset after its target, and all four
    // companions of one target share a name prefix (which need not be the target's name).
    forEachRow ([&] (int i)
    {
        const auto id = profile.getParamID (i);
        const bool isSource = isCompanionId (id, "_modsrc");
        // Returning leaves the lambda for this row alone; the loop goes on with the next index. A
        // row the filter misses is silently skipped here, which is why the companion total in the
        // previous test matters.
        if (! isSource && ! isCompanionId (id, "_moddep"))
            return;

        paramrows::expectCompanionFollowsTarget (profile, i, isSource, "");
    });
}

TEST (ParamRowsmidifx, LaterUnitsMirrorTheFirstUnit)
{
    const Vantor_ParamProfile profile;

    struct Mirror
    {
        // first and last are inclusive indices in the first unit, and distance is added to reach
        // the matching row of the later unit.
        int first, last, distance;
        // The patterns carry some context so that slot numbers survive: "_x1" turns
        // "synth_pdosc_x1_modsrc1" into "synth_pdosc_x2_modsrc1", where a bare "1" would also
        // change the slot.
        std::vector<std::pair<const char*, const char*>> renames;   // applied to ID and name
    };

    // The first entry maps 642 to 884 and 883 to 1125, so layer 2 starts right after layer 1 and
    // ends on the last MIDI effect row. The Vec unit appears twice with distances 21 and 63,
    // because units are 21 rows long and unit 4 lies three units after unit 1.
    const Mirror mirrors[] = {
        { 642, 883, 242, { { "fx_arpunit1_", "fx_arpunit2_" }, { "ArpUnit1", "ArpUnit2" } } },
        { 1915, 1946, 32, { { "fx_arpunit1_", "fx_arpunit2_" }, { "ArpUnit1", "ArpUnit2" } } },
        { 2011, 2020, 10, { { "_x1", "_x2" }, { "_y1", "_y2" }, { " X1", " X2" }, { " Y1", " Y2" } } },
        { 2042, 2062, 21, { { "vec_osc1_", "vec_osc2_" }, { "Osc1", "Osc2" }, { "Vec 1", "Vec 2" } } },
        { 2042, 2062, 63, { { "vec_osc1_", "vec_osc4_" }, { "Osc1", "Osc4" }, { "Vec 1", "Vec 4" } } },
        { 2195, 2216, 22, { { "plk_osc1_", "plk_osc2_" }, { "Pluck OSC1", "Pluck OSC2" } } },
    };

    // Layer 2 starts switched off and names its speed row differently.
    auto isKnownDifference = [] (int laterIndex) { return laterIndex == 884 || laterIndex == 890; };

    for (const auto& m : mirrors)
    {
        for (int i = m.first; i <= m.last; ++i)
        {
            const int j = i + m.distance;
            // Traces the later row; subtracting the distance gives the row it was compared with.
            SCOPED_TRACE (j);
            // Plain auto makes local copies, so the renames below build the expected text without
            // touching the profile.
            auto id = profile.getParamID (i);
            auto name = profile.getParamName (i);
            // Pairs are applied in order to both strings, and a pair that finds nothing changes
            // nothing. "Vec 1Tune ModS1" is not touched by the "Osc1" pair, but "Vec 1" then makes
            // it "Vec 2Tune ModS1".
            for (const auto& [from, to] : m.renames)
            {
                id = id.replace (from, to);
                name = name.replace (from, to);
            }

            EXPECT_EQ (profile.getParamID (j), id);
            EXPECT_EQ (profile.getValRange (j).start, profile.getValRange (i).start);
            EXPECT_EQ (profile.getValRange (j).end, profile.getValRange (i).end);
            EXPECT_EQ (profile.getValRange (j).interval, profile.getValRange (i).interval);
            EXPECT_EQ (profile.discreteIndices.contains (j), profile.discreteIndices.contains (i));
            // For rows 884 and 890 the ID, range and flag must still match. Their name and default
            // are left to the spot table, which lists both rows with their own values.
            if (! isKnownDifference (j))
            {
                EXPECT_EQ (profile.getParamName (j), name);
                EXPECT_EQ (profile.getDefVal (j), profile.getDefVal (i));
            }
        }
    }
}

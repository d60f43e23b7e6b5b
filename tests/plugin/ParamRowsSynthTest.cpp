/*
 * Checks rows 0 to 568 of the parameter catalogue, from the global synth rows to the bottom view
 * selector. The spot table pins exact cells, and two loops over the full range then check that
 * rows are filled, that defaults lie on their step grid and that the discrete flag agrees with the
 * interval. The last test takes selected modulation targets and works out from their slot count
 * where the source and depth rows must be. The tests share constant data but no mutable state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ParamRowsTestSupport.h"

namespace
{
// The unnamed namespace keeps these names local to this source file, so another test file can have
// its own spotRows without a clash at link time.
constexpr int firstSynthRow = 0;
// Inclusive, which gives 569 rows from index 0. The filled total is computed from the two bounds,
// but the discrete total of 239 is a literal and must be recounted if a bound moves.
constexpr int lastSynthRow = 568;   // bottom view selector, the last row before the MIDI effects

using paramrows::SpotRow;

// First and last row of every family, companion rows (including the third cutoff slot
// and the shortened portamento prefix), the cells where a later unit differs from
// unit 1, and the stepped switch that is not flagged discrete.
const SpotRow spotRows[] = {
    // global synth rows
    { 0, "oscmode", "Osc Mode", 0.0f, 7.0f, 1.0f, 0.0f, true },
    { 3, "synth_port", "Synth Portamento", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 4, "synth_port_modsrc1", "Synth Port ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 7, "synth_port_moddep2", "Synth Port ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 8, "synth_portmode", "Synth Port Mode", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 9, "synth_oscsync", "Synth OscSync", 0.0f, 1.0f, 1.0f, 0.0f, false },
    { 21, "synth_modosc_ctrl2_moddep2", "Synth ModOSc Ctrl2 ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 22, "synth_transp", "Synth Tune", -24.0f, 24.0f, 1.0f, 0.0f, true },
    { 23, "synth_fine", "Synth Fine", -100.0f, 100.0f, 1.0f, 0.0f, true },
    { 25, "synth_voicenumb", "Synth Voice Numb", 0.0f, 14.0f, 1.0f, 6.0f, true },
    { 26, "synth_mastervol", "Synth Master Vol", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 28, "envdispmode", "Env Disp Mode", 0.0f, 2.0f, 1.0f, 0.0f, true },
    // oscillators 1 and 2
    { 29, "synth_osc1_onoff", "Synth Osc1 OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 30, "synth_osc1_wave", "Synth Osc1 Wave", 0.0f, 3.0f, 1.0f, 0.0f, true },
    { 34, "synth_osc1_tune", "Synth Osc1 Tune", -12.0f, 12.0f, 1.0f, 0.0f, true },
    { 36, "synth_osc1_tune_modsrc2", "Synth Osc1 Tune ModS2", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 39, "synth_osc1_fine", "Synth Osc1 Fine", -1.0f, 1.0f, 0.01f, 0.0f, false },
    { 59, "synth_osc1_wmorph", "Synth Osc1 W-Morph", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 68, "synth_osc1_edge_moddep2", "Synth Osc1 Edge ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 69, "synth_osc2_onoff", "Synth Osc2 OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 70, "synth_osc2_wave", "Synth Osc2 Wave", 0.0f, 3.0f, 1.0f, 1.0f, true },
    { 79, "synth_osc2_fine", "Synth Osc2 Fine", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 94, "synth_osc2_wid", "Synth Osc2 Width", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 99, "synth_osc2_wmorph", "Synth Osc2 W-Morph", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 108, "synth_osc2_edge_moddep2", "Synth Osc2 Edge ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // oscillator 3
    { 109, "synth_osc3_onoff", "Synth Osc3 OnOff", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 110, "synth_osc3_wave", "Synth Osc3 Wave", 0.0f, 3.0f, 1.0f, 2.0f, true },
    { 111, "synth_osc3_oct", "Synth Osc3 Oct", 0.0f, 4.0f, 1.0f, 2.0f, true },
    { 118, "synth_osc3_fine", "Synth Osc3 Fine", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 137, "synth_osc3_wid_moddep2", "Synth Osc3 Width ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // sub-oscillator
    { 138, "synth_sub_onoff", "Synth Sub OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 141, "synth_sub_master", "Synth Sub MasterOsc", 0.0f, 2.0f, 1.0f, 0.0f, true },
    // mixer: pan rows are named without the mixer word
    { 142, "synth_mixer_osc1", "Synth Mixer Osc1", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 148, "synth_mixer_osc1pan_modsrc1", "Synth Osc1 Pan ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 172, "synth_mixer_noise", "Synth Mixer Noise", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 181, "synth_mixer_noisepan_moddep2", "Synth Noise Pan ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // vibrato
    { 182, "synth_vib_rate", "Synth Vibrator Rate", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 206, "synth_vib_osc2dep_moddep2", "Synth Vibrator Osc2 ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // filter routing
    { 207, "synth_filter_route", "Synth Filt Route", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 209, "synth_filter_parabal_modsrc1", "Synth Filt F1/F2 Mix ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 213, "synth_filter_cflink", "Synth Filt CF Link", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // filters 1 and 2: the cutoffs carry three slots
    { 218, "synth_filter1_type", "Synth Filt1 Type", 0.0f, 3.0f, 1.0f, 1.0f, true },
    { 221, "synth_filter1_cf", "Synth Filt1 CF", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 224, "synth_filter1_cf_modsrc3", "Synth Filt1 CF ModS3", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 225, "synth_filter1_cf_moddep1", "Synth Filt1 CF ModD1", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 227, "synth_filter1_cf_moddep3", "Synth Filt1 CF ModD3", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 228, "synth_filter1_reso", "Synth Filt1 Reso", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 233, "synth_filter1_key", "Synth Filt1 Key", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 235, "synth_filter1_modenv", "Synth Filt1 EnvD", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 243, "synth_filter1_noizin", "Synth Filt1 NoizIn", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 244, "synth_filter2_type", "Synth Filt2 Type", 0.0f, 3.0f, 1.0f, 0.0f, true },
    { 247, "synth_filter2_cf", "Synth Filt2 CF", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 253, "synth_filter2_cf_moddep3", "Synth Filt2 CF ModD3", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 254, "synth_filter2_reso", "Synth Filt2 Reso", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 269, "synth_filter2_noizin", "Synth Filt2 NoizIn", 0.0f, 1.0f, 1.0f, 1.0f, true },
    // amplifier envelope
    { 270, "synth_ampenv_vel", "Synth AmpEnv Vel", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 278, "synth_ampenv_dec", "Synth AmpEnv Dec", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 283, "synth_ampenv_sus", "Synth AmpEnv Sus", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 288, "synth_ampenv_rel", "Synth AmpEnv Rel", 0.0f, 1.0f, 0.0f, 0.2f, false },
    { 292, "synth_ampenv_rel_moddep2", "Synth AmpEnv Rel ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // modulation envelopes 1-3: decay and sustain default lower than the amplifier envelope
    { 293, "synth_modenv1_vel", "Synth ModEnv1 Vel", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 301, "synth_modenv1_dec", "Synth ModEnv1 Dec", 0.0f, 1.0f, 0.0f, 0.35f, false },
    { 306, "synth_modenv1_sus", "Synth ModEnv1 Sus", 0.0f, 1.0f, 0.0f, 0.35f, false },
    { 318, "synth_modenv2_drshape", "Synth ModEnv2 DR-Shape", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 329, "synth_modenv2_sus", "Synth ModEnv2 Sus", 0.0f, 1.0f, 0.0f, 0.35f, false },
    { 347, "synth_modenv3_dec", "Synth ModEnv3 Dec", 0.0f, 1.0f, 0.0f, 0.35f, false },
    { 357, "synth_modenv3_rel", "Synth ModEnv3 Rel", 0.0f, 1.0f, 0.0f, 0.2f, false },
    { 361, "synth_modenv3_rel_moddep2", "Synth ModEnv3 Rel ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // view selector
    { 362, "synth_master_mastermathmacro", "Synth Master/Math/Macro", 0.0f, 2.0f, 1.0f, 0.0f, true },
    // LFOs
    { 363, "lfo1_onoff", "LFO1 OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 368, "lfo1_wave", "LFO1 Wave", 0.0f, 7.0f, 1.0f, 0.0f, true },
    { 373, "lfo1_rate", "LFO1 Rate", 0.0f, 1.0f, 0.0f, 0.25f, false },
    { 379, "lfo2_onoff", "LFO2 OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 394, "lfo2_lev", "LFO2 Level", 0.0f, 1.0f, 0.0f, 1.0f, false },
    // sample-and-hold
    { 395, "sah_onoff", "SAH OnOff", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 401, "sah_source", "SAH Source", 0.0f, 9.0f, 1.0f, 0.0f, true },
    { 408, "sah_lev", "SAH Level", 0.0f, 1.0f, 0.0f, 1.0f, false },
    // step-sequencer / multi-point-envelope units
    { 409, "stepseqmenv1_onoff", "SSEQMENV1 OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 415, "stepseqmenv1_sustainonoff", "SSEQMENV1 Sustain OnOff", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 419, "stepseqmenv1_end", "SSEQMENV1 End", 0.0f, 31.0f, 1.0f, 15.0f, true },
    { 426, "stepseqmenv1_stepval1", "SSEQMENV1 StepVal1", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 457, "stepseqmenv1_stepval32", "SSEQMENV1 StepVal32", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 458, "stepseqmenv2_onoff", "SSEQMENV2 OnOff", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 475, "stepseqmenv2_stepval1", "SSEQMENV2 StepVal1", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 507, "stepseqmenv3_onoff", "SSEQMENV3 OnOff", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 516, "stepseqmenv3_strt", "SSEQMENV3 Start", 0.0f, 31.0f, 1.0f, 0.0f, true },
    { 555, "stepseqmenv3_stepval32", "SSEQMENV3 StepVal32", 0.0f, 1.0f, 0.0f, 0.5f, false },
    // math units
    { 556, "math1_onoff", "Math1 OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 557, "math1_src1", "Math1 Source1", 0.0f, 21.0f, 1.0f, 0.0f, true },
    { 563, "math2_op", "Math2 Operation", 0.0f, 2.0f, 1.0f, 0.0f, true },
    // macros: 1 and 2 are bipolar knobs, 3 and 4 unipolar buttons
    { 564, "macro1", "Macro1", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 566, "macro3", "Macro3", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 567, "macro4", "Macro4", 0.0f, 1.0f, 0.0f, 0.0f, false },
    // bottom view selector
    { 568, "bottomwndw_sel", "Bottom Window Select", 0.0f, 3.0f, 1.0f, 0.0f, true },
};
} // namespace

TEST (ParamRowssynth, SpotRowsMatchTheirFamilies)
{
    const Vantor_ParamProfile profile;

    // No extra callback is passed, so nothing beyond the cells of the spot table is compared here;
    // these tests do not look at the parameter group.
    paramrows::expectSpotRowsMatch (profile, spotRows);
}

TEST (ParamRowssynth, EveryIndexHasOneUniqueWellFormedRow)
{
    const Vantor_ParamProfile profile;

    int filled = 0;
    // The argument is a list of first and last pairs, hence the double braces around a single
    // range.
    paramrows::forEachRowIn ({ { firstSynthRow, lastSynthRow } }, [&] (int i)
    {
        SCOPED_TRACE (i);
        // An empty ID marks an index without a row. It is counted rather than treated as fatal, so
        // one run can show several gaps.
        if (profile.getParamID (i).isNotEmpty())
            ++filled;

        paramrows::expectWellFormedIdAndName (profile, i);
    });

    // 568 - 0 + 1 = 569, so the test needs an ID at each index of the range.
    EXPECT_EQ (filled, lastSynthRow - firstSynthRow + 1);
    // The lookup by ID must give -1 here, so adding a third LFO under this naming pattern makes
    // the test fail and prompts an update.
    EXPECT_EQ (profile.getParamIndexFromString ("lfo3_rate"), -1);   // exactly two LFOs
}

TEST (ParamRowssynth, DefaultsOnGridAndDiscreteExactlyForSteppedRows)
{
    const Vantor_ParamProfile profile;

    int discreteCount = 0;
    paramrows::forEachRowIn ({ { firstSynthRow, lastSynthRow } }, [&] (int i)
    {
        SCOPED_TRACE (i);
        // Range and default are read once per row, as the bounds, grid and flag checks below all
        // use them.
        const auto range = profile.getValRange (i);
        const auto def = profile.getDefVal (i);

        // The three accepted values are continuous, fine step and whole step. A new step size has
        // to be added here, and the discrete rule below must then be considered for it too.
        EXPECT_TRUE (range.interval == 0.0f || range.interval == 0.01f || range.interval == 1.0f);
        // Both limits are allowed values: row 221 defaults to its upper end 1 and row 3 to its
        // lower end 0.
        EXPECT_GE (def, range.start);
        EXPECT_LE (def, range.end);

        // Continuous rows have interval 0 and no grid, so they must skip this block; the division
        // below would otherwise be by zero.
        if (range.interval > 0.0f)
        {
            // The grid is counted from the start of the range, not from zero. Row 22 runs from -24
            // with default 0, which gives (0 + 24) / 1 = 24 steps; row 39 gives (0 + 1) / 0.01,
            // about 100 steps.
            const auto steps = (def - range.start) / range.interval;
            // 0.01 has no exact float form, so the quotient may miss a whole number slightly. The
            // tolerance absorbs that, while a default halfway between two steps is off by 0.5 and
            // fails.
            EXPECT_NEAR (steps, std::round (steps), 1.0e-4f);
        }

        // The sync switch is stepped but deliberately left unflagged for the host.
        const bool expectDiscrete = range.interval == 1.0f && i != 9;
        // Equality checks both directions, so a continuous or 0.01 step row that carries the flag
        // fails as well. Row 39 is stepped by 0.01 and therefore expected to be unflagged.
        EXPECT_EQ (profile.discreteIndices.contains (i), expectDiscrete);
        // Counts the expectation, not the flag stored in the profile, so the total below depends
        // on the intervals alone.
        discreteCount += expectDiscrete ? 1 : 0;
    });

    // Guards against a change the row check cannot see: if a row's interval and its flag were
    // changed together, they would still agree, but this total would move. Row 9 is not included
    // in it.
    EXPECT_EQ (discreteCount, 239);
}

TEST (ParamRowssynth, CompanionRowsFollowTheirTarget)
{
    const Vantor_ParamProfile profile;

    // Two slots for ordinary targets, three for the two filter cutoffs.
    struct Target { int index; int slots; };
    // A selection, not a full list, given as target index and slot count. Rows 221 and 247 are the
    // cutoffs. The slot count must be right, because the positions of the depth rows are worked
    // out from it.
    const Target targets[] = { { 3, 2 }, { 34, 2 }, { 79, 2 }, { 133, 2 }, { 213, 2 },
                               { 221, 3 }, { 247, 3 }, { 261, 2 }, { 352, 2 } };

    for (const auto& t : targets)
    {
        // Traces the target's index, not the companion's; the slot has to be read from the IDs in
        // the failure message.
        SCOPED_TRACE (t.index);
        const auto targetId = profile.getParamID (t.index);

        // Slots count from 1, matching the digit at the end of the ID, and the same number serves
        // as the offset from the target row.
        for (int slot = 1; slot <= t.slots; ++slot)
        {
            const int src = t.index + slot;
            // The sources come first as a block, then the depths. Row 221 with 3 slots has sources
            // at 222 to 224 and depths at 225 to 227; row 3 with 2 slots has sources at 4 and 5
            // and depths at 6 and 7.
            const int dep = t.index + t.slots + slot;

            // The full target ID is the prefix, so this holds for IDs even where display names are
            // shortened, as with "Synth Portamento" and "Synth Port ModS1". Names are left to the
            // spot table.
            EXPECT_EQ (profile.getParamID (src), targetId + "_modsrc" + juce::String (slot));
            EXPECT_EQ (profile.getParamID (dep), targetId + "_moddep" + juce::String (slot));
            EXPECT_EQ (profile.getMinVal (src), 0.0f);
            EXPECT_EQ (profile.getMaxVal (src), 23.0f);
            // Depth rows run from -1 to 1 and default to the middle, while source rows start at
            // the lower end of their range.
            EXPECT_EQ (profile.getMinVal (dep), -1.0f);
            EXPECT_EQ (profile.getMaxVal (dep), 1.0f);
            EXPECT_EQ (profile.getDefVal (src), 0.0f);
            EXPECT_EQ (profile.getDefVal (dep), 0.0f);
        }

        // The row after the last depth row is the next family row, not another companion.
        const auto next = profile.getParamID (t.index + 2 * t.slots + 1);
        // For row 221 this is 221 + 6 + 1 = 228, the resonance row, and for row 3 it is row 8. A
        // surplus companion at the end of the block would show up here, whatever its slot number,
        // because the test looks for the marker anywhere in the ID.
        EXPECT_FALSE (next.contains ("_modsrc") || next.contains ("_moddep")) << next;
    }
}

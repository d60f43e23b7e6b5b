/*
 * Pins down the audio effect rows of the parameter catalogue, 1126 to 1911 and the bypass row
 * 1913, from two sides. A list of literal rows is compared field by field with the catalogue,
 * while the other tests derive rules that hold across rows: unique IDs, the discrete flag, the
 * place and naming of companions, and the defaults that related effects share. The row walks go
 * through one helper, so they agree on which rows belong here. Each test builds its own profile
 * and shares nothing but constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "ParamRowsTestSupport.h"

namespace
{
// Both ends are inclusive, which makes 1911 - 1126 + 1 = 786 rows. These bounds, the spot rows and
// the delay blocks further down all use literal catalogue indices, so a row inserted or removed
// before or among them shifts the later ones and every one of these numbers has to move with it.
constexpr int firstAudioFxRow = 1126;
constexpr int lastAudioFxRow = 1911;
// Stands apart from the run above because row 1912 between them belongs to group 2, not to group 3
// like the rest.
constexpr int audioFxBypassRow = 1913;

using paramrows::SpotRow;

// First and last row of every family, companions whose names use a shortened prefix,
// the stepped rows with companions, and the rows whose names or defaults break the pattern.
const SpotRow spotRows[] = {
    // compressor
    { 1126, "fx_comp_onoff", "FX Comp OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1129, "fx_comp_thresh", "FX Comp Thresh", 0.0f, 1.0f, 0.0f, 0.8728f, false },
    { 1141, "fx_comp_atk_modsrc2", "FX Comp Atk ModS2", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1148, "fx_comp_rel_moddep2", "FX Comp Rel ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1158, "fx_comp_dw_moddep2", "FX Comp DryWet ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // state-variable filter
    { 1161, "fx_svf_ftype", "FX SVF Filt Type", 0.0f, 2.0f, 1.0f, 0.0f, true },
    { 1163, "fx_svf_cf_modsrc1", "FX SVF CF ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1182, "fx_svf_envrel", "FX SVF EnvRel", 0.0f, 1.0f, 0.0f, 0.6638f, false },
    { 1191, "fx_svf_dw_moddep2", "FX SVF Dry/Wet ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // three-band EQ: the two pass filters carry no companions
    { 1193, "fx_eq3_hp", "FX EQ3B HP", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 1194, "fx_eq3_lp", "FX EQ3B LP", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 1195, "fx_eq3_lofreq", "FX EQ3B LoFreq", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 1224, "fx_eq3_higain_moddep2", "FX EQ3B HiGain ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // formant filter
    { 1226, "fx_formant_char", "FX Formant Character", 0.0f, 2.0f, 1.0f, 0.0f, true },
    { 1240, "fx_formant_smth_moddep1", "FX Formant Smth ModD1", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1246, "fx_formant_gain_moddep2", "FX Formant Gain ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // frequency shifter
    { 1247, "fx_freqshift_onoff", "FX FreqShift OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1248, "fx_freqshift_freq", "FX FreqShift Freq", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1267, "fx_freqshift_dw_moddep2", "FX FreqShift Dry/Wet ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // pitch shifter: a stepped row with companions
    { 1269, "fx_grainshift_tune", "FX GrainShift Tune", -12.0f, 12.0f, 1.0f, 0.0f, true },
    { 1270, "fx_grainshift_tune_modsrc1", "FX GrainShift Tune ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1273, "fx_grainshift_tune_moddep2", "FX GrainShift Tune ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1281, "fx_grainshift_prnd_modsrc2", "FX GrainShift PtchRnd ModS2", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1293, "fx_grainshift_dw_moddep2", "FX GrainShift DW ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // oscilloscope: continuous zoom without companions
    { 1294, "fx_scope_onoff", "FX Scope OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1295, "fx_scope_zoom", "FX Scope Zoom", 0.0f, 4.0f, 0.0f, 1.0f, false },
    // lo-fi
    { 1296, "fx_lofi_onoff", "FX Lofi OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1305, "fx_lofi_qua_modsrc2", "FX Lofi Qua ModS2", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1327, "fx_lofi_dw_moddep2", "FX Lofi DW ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // clipper
    { 1329, "fx_clip_mode", "FX Clip Mode", 0.0f, 3.0f, 1.0f, 0.0f, true },
    { 1330, "fx_clip_thresh", "FX Clip Drive", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 1338, "fx_clip_out_moddep1", "FX Clip Out ModD1", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1344, "fx_clip_dw_moddep2", "FX Clip Dry/Wet ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // phaser
    { 1346, "fx_phaser_wave", "FX Phaser Wave", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 1359, "fx_phaser_depth_modsrc2", "FX Phaser Dep ModS2", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1376, "fx_phaser_mix_moddep2", "FX Phaser Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // chorus
    { 1377, "fx_chorus_onoff", "FX Chorus OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1386, "fx_chorus_depth_moddep1", "FX Chorus ModDep ModD1", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1397, "fx_chorus_mix_moddep2", "FX Chorus Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // flanger: the inverter is the one non-power switch that starts on
    { 1399, "fx_flanger_inv", "FX Flanger Inv", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1406, "fx_flanger_depth_modsrc1", "FX Flanger ModDep ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1415, "fx_flanger_fb", "FX Flanger FB", -1.0f, 1.0f, 0.0f, 0.6f, false },
    { 1429, "fx_flanger_mix_moddep2", "FX Flanger Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // tremolo/panner: its sync starts free, unlike the delays
    { 1432, "fx_trepan_sync", "FX TrePan Sync", 0.0f, 3.0f, 1.0f, 0.0f, true },
    { 1438, "fx_trepan_ph", "FX TrePan L-R", 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 1457, "fx_trepan_depth_moddep2", "FX TrePan Depth ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // comb
    { 1458, "fx_comb_onoff", "FX Comb OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1466, "fx_comb_depth_modsrc2", "FX Comb ModDep ModS2", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1469, "fx_comb_delay", "FX Comb ModOffset", 0.0f, 1.0f, 0.0f, 0.1f, false },
    { 1488, "fx_comb_mix_moddep2", "FX Comb Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // dual comb
    { 1490, "fx_dualcomb_delay1long", "FX DualComb Delay1 Long", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 1493, "fx_dualcomb_delay1", "FX DualComb Delay1", 0.0f, 1.0f, 0.0f, 0.3f, false },
    { 1517, "fx_dualcomb_mix_moddep2", "FX DualComb Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // envelope shaper
    { 1518, "fx_envshaper_onoff", "FX EnvShaper OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1533, "fx_envshaper_mix_moddep2", "FX EnvShaper Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // simple delay
    { 1534, "fx_delay_onoff", "FX Delay OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1535, "fx_delay_sync", "FX Delay Sync", 0.0f, 3.0f, 1.0f, 3.0f, true },
    { 1544, "fx_delay_lr_modsrc1", "FX Delay LR ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1567, "fx_delay_mix_moddep2", "FX Delay Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // reverse delay
    { 1568, "fx_revdelay_onoff", "FX RevDelay OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1578, "fx_revdelay_lr_modsrc1", "FX RevDelay LR ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1597, "fx_revdelay_mix", "FX RevDelay D/W", 0.0f, 1.0f, 0.0f, 0.25f, false },
    { 1601, "fx_revdelay_mix_moddep2", "FX RevDelay Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // mod delay
    { 1606, "fx_moddelay_mwave", "FX ModDelay ModWave", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 1613, "fx_moddelay_lr_modsrc1", "FX ModDelay LR ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1646, "fx_moddelay_mix_moddep2", "FX ModDelay Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // lofi delay
    { 1651, "fx_lofidelay_mode", "FX LofiDelay Mode", 0.0f, 2.0f, 1.0f, 0.0f, true },
    { 1664, "fx_lofidelay_bit_modsrc2", "FX LofiDelay BitDep ModS2", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1667, "fx_lofidelay_lofilp", "FX LofiDelay Lofi LP", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 1670, "fx_lofidelay_lofilp_moddep1", "FX LofiDelay LofiLp ModD1", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1691, "fx_lofidelay_mix_moddep2", "FX LofiDelay Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // plate reverb
    { 1692, "fx_reverb_onoff", "FX Reverb OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1706, "fx_reverb_damp_moddep1", "FX Reverb Damp ModD1", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1737, "fx_reverb_mix_moddep2", "FX Reverb Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // pitch reverb: placeholder names on the rows, real names on their companions
    { 1738, "fx_pitchverb_onoff", "Dummy", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1759, "fx_pitchverb_pmix", "Dummy", 0.0f, 1.0f, 0.0f, 1.0f, false },
    { 1762, "fx_pitchverb_pmix_moddep1", "FX PitchVerb Pitch Mix ModD1", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1779, "fx_pitchverb_mix", "Dummy", 0.0f, 1.0f, 0.0f, 0.35f, false },
    { 1783, "fx_pitchverb_mix_moddep2", "FX PitchVerb Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // overdrive/distortion: the row name keeps its odd capital, its companions do not
    { 1785, "fx_oddist_mode", "FX OD/Dist Mode", 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 1796, "fx_oddist_postfilt", "FX OD/Dist PostFIlter", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 1797, "fx_oddist_postfilt_modsrc1", "FX OD/Dist PostFilter ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1810, "fx_oddist_mix_moddep2", "FX OD/Dist Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // grain delay
    { 1811, "fx_graindelay_onoff", "FX GrainDelay OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1825, "fx_graindelay_tune", "FX GrainDelay Tune", -12.0f, 12.0f, 1.0f, 0.0f, true },
    { 1826, "fx_graindelay_tune_modsrc1", "FX GrainDelay Tune ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1829, "fx_graindelay_tune_moddep2", "FX GrainDelay Tune ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    { 1842, "fx_graindelay_ptchrnd_modsrc2", "FX GrainDelay PtchRnd ModS2", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1864, "fx_graindelay_mix_moddep2", "FX GrainDelay Mix ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // utility
    { 1865, "fx_utility_onoff", "FX Utility OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1880, "fx_utility_wid_moddep2", "FX Utility Width ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // gate
    { 1881, "fx_ngate_onoff", "FX NoiseGate OnOff", 0.0f, 1.0f, 1.0f, 1.0f, true },
    { 1897, "fx_ngate_atk", "FX NoiseGate Attack", 0.0f, 1.0f, 0.0f, 0.03f, false },
    { 1902, "fx_ngate_hold", "Dummy", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 1903, "fx_ngate_hold_modsrc1", "FX NoiseGate Hold ModS1", 0.0f, 23.0f, 1.0f, 0.0f, true },
    { 1907, "fx_ngate_rel", "FX NoiseGate release", 0.0f, 1.0f, 0.0f, 0.5f, false },
    { 1911, "fx_ngate_rel_moddep2", "FX NoiseGate Release ModD2", -1.0f, 1.0f, 0.0f, 0.0f, false },
    // rack bypass
    { 1913, "byp_audiofx", "Bypass AudioFX", 0.0f, 1.0f, 1.0f, 0.0f, true },
};

// Calls fn with the catalogue index of each row of the group, companions included. A test that
// wants only some of the rows has to filter them itself, as the companion test does by returning
// early.
template <typename Fn>
void forEachAudioFxRow (Fn&& fn)
{
    // The bypass row is given as a range whose two ends are equal, which covers exactly one row
    // because ranges include their end. Together that is 786 + 1 = 787 calls, with 1912 skipped.
    paramrows::forEachRowIn ({ { firstAudioFxRow, lastAudioFxRow }, { audioFxBypassRow, audioFxBypassRow } }, fn);
}
} // namespace

// Compares the hand-written rows with the catalogue. After index, ID and name, a row gives start,
// end, step, default and the discrete flag: row 1269 runs from -12 to 12 in whole steps, starts at
// 0 and is discrete, while row 1248 has step 0, is continuous and therefore not discrete. Being
// literal, these rows catch a change that keeps all the general rules below but alters a name, a
// range or a default, which would change what a saved or automated value means.
TEST (ParamRowsaudiofx, SpotRowsMatchTheCatalogue)
{
    const Vantor_ParamProfile profile;

    // The group is not part of a spot row, since it is the same for all of them, so it is checked
    // through this callback. That includes the bypass row, which lies apart from the others but
    // still has to be in group 3.
    paramrows::expectSpotRowsMatch (profile, spotRows, [&] (const SpotRow& row)
    {
        EXPECT_EQ (profile.paramGroups[row.index], 3);
    });
}

// Covers every row of the group, also those without a spot row. It proves that there are no gaps
// and that IDs are unique, but not that a value is the intended one; that is left to the spot
// rows.
TEST (ParamRowsaudiofx, EveryIndexHoldsOneUniqueRowWithAConsistentFlag)
{
    const Vantor_ParamProfile profile;
    // Captured by reference in the callback, so the count runs on over both ranges of the walk.
    int filled = 0;

    forEachAudioFxRow ([&] (int i)
    {
        SCOPED_TRACE (i);
        const auto id = profile.getParamID (i);
        if (id.isNotEmpty())
            ++filled;

        // The lookup searches the whole catalogue, so an ID used again outside this group is
        // noticed too. A gap fails here as well, because an empty ID gives -1 and never i.
        EXPECT_EQ (profile.getParamIndexFromString (id), i);   // no duplicate ID anywhere

        // No exceptions are needed in this group: the eight whole-step rows that are not discrete
        // are row 9 and rows 1997 to 2003, all outside both ranges. A new whole-step row here must
        // therefore be listed as discrete.
        EXPECT_EQ (profile.discreteIndices.contains (i), profile.getValRange (i).interval == 1.0f);
        paramrows::expectDefaultIsLegal (profile, i);
    });

    // The same 787 as the size of group 3 in the catalogue test. If rows are added to the group,
    // both numbers and the bounds at the top have to change together.
    EXPECT_EQ (filled, 787);
}

// Works from the companion back to its target, so a companion that has lost its target or sits in
// the wrong place is found. Targets here have two slots, laid out as source 1, source 2, depth 1,
// depth 2 at offsets 1 to 4. For the target at 1907 the sources are 1908 and 1909 and the depths
// 1910 and 1911, which is also the last row of the run.
TEST (ParamRowsaudiofx, CompanionRowsFollowTheirTarget)
{
    const Vantor_ParamProfile profile;

    // Each "_modsrcJ" / "_moddepJ" row sits at a fixed offset after its target and is
    // named from one prefix shared by all four companions of that target.
    forEachAudioFxRow ([&] (int i)
    {
        const auto id = profile.getParamID (i);
        // Tells the two kinds apart for the helper: with two slots a depth lies two rows further
        // from its target than the source of the same slot.
        const bool isSource = id.contains ("_modsrc");
        // Targets, switches and other rows without a companion ending have nothing to follow and
        // are passed over.
        if (! isSource && ! id.contains ("_moddep"))
            return;

        // Names are compared among companions rather than with the target's own name, because the
        // two may differ. Row 1759 is called "Dummy" while its companion at 1762 is "FX PitchVerb
        // Pitch Mix ModD1", and row 1907 writes "release" where its companion at 1911 writes
        // "Release".
        paramrows::expectCompanionFollowsTarget (profile, i, isSource, " ");
    });
}

// Two rules between families that no single row can show. The five delays start with the same
// seven basic values, so changing one of these defaults means changing it in all five. The simple
// and the reverse delay go further and agree in every row except for ID and name.
TEST (ParamRowsaudiofx, FiveDelaysShareTheirDefaultsAndReverseDelayMirrorsSimpleDelay)
{
    const Vantor_ParamProfile profile;

    // Each prefix ends in an underscore so that a key can be added directly.
    for (const juce::String family : { "fx_delay_", "fx_revdelay_", "fx_moddelay_", "fx_lofidelay_", "fx_graindelay_" })
    {
        SCOPED_TRACE (family);
        // Finds the row by ID and not by a fixed offset, because the families differ in length and
        // in the order of their rows. For the first family, "mix" becomes "fx_delay_mix".
        const auto def = [&] (const char* key) { return profile.getDefVal (profile.getParamIndexFromString (family + key)); };
        EXPECT_EQ (def ("onoff"), 1.0f);
        EXPECT_EQ (def ("sync"), 3.0f);
        EXPECT_EQ (def ("time"), 0.55f);
        EXPECT_EQ (def ("fb"), 0.5f);
        EXPECT_EQ (def ("hp"), 0.0f);
        // Compared exactly and not within a tolerance: the default has to be the same float as
        // this literal, so a value rounded differently in one family would fail.
        EXPECT_EQ (def ("lp"), 0.7528f);
        EXPECT_EQ (def ("mix"), 0.25f);
    }

    // The 34 rows of the simple delay, from its switch to the last depth of its mix, companions
    // included.
    for (int i = 1534; i <= 1567; ++i)
    {
        SCOPED_TRACE (i);
        // The reverse delay starts right after the simple one and is just as long, so the offset
        // equals the block length: 1534 pairs with 1568 and 1567 with 1601. A row added to only
        // one of the two breaks the pairing for all rows behind it.
        const int r = i + 34;
        // Only the family part may differ, so the expected ID is made from the partner's. Row
        // 1544, "fx_delay_lr_modsrc1", has to give "fx_revdelay_lr_modsrc1" at 1578.
        EXPECT_EQ (profile.getParamID (r), profile.getParamID (i).replace ("fx_delay_", "fx_revdelay_"));
        EXPECT_EQ (profile.getParamName (r), profile.getParamName (i).replace ("FX Delay", "FX RevDelay"));
        // Start, end and step describe the range fully here, as the catalogue test already holds
        // the skew of every row at 1.
        EXPECT_EQ (profile.getValRange (r).start, profile.getValRange (i).start);
        EXPECT_EQ (profile.getValRange (r).end, profile.getValRange (i).end);
        EXPECT_EQ (profile.getValRange (r).interval, profile.getValRange (i).interval);
        // Also covers the defaults that the seven keys above leave out, such as those of the
        // companions.
        EXPECT_EQ (profile.getDefVal (r), profile.getDefVal (i));
        EXPECT_EQ (profile.discreteIndices.contains (r), profile.discreteIndices.contains (i));
    }
}

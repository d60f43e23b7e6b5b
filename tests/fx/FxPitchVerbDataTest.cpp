/*
 * Checks a parameter model on its own, with no engine running: the order of its IDs, the record
 * behind each index, and how it stores values while its preset tree stays invalid.
 */
#include <gtest/gtest.h>
#include <set>
#include "fx/FxPitchVerbData.h"
#include "plugin/Vantor_ParamProfile.h"
#include "tests/fx/FxTestRig.h"

namespace
{
TEST (FxPitchVerbData, ClaimsTheFamilyInItsListOrder)
{
    FxPitchVerbData d;
    d.createParamMap();
    const auto family = Vantor_ParamProfile::idsWithPrefixes ({ "fx_pitchverb_" });
    EXPECT_EQ (d.ids.size(), 46);
    EXPECT_EQ (std::set<juce::String> (d.ids.begin(), d.ids.end()), std::set<juce::String> (family.begin(), family.end()));

    const char* values[] { "pre", "dec", "damp", "gain", "hp", "lp", "mix", "pitch", "pmix" };
    FxModParam* records[] { &d.pre, &d.dec, &d.damp, &d.gain, &d.hp, &d.lp, &d.mix, &d.pitch, &d.pmix };
    EXPECT_EQ (d.ids[0], "fx_pitchverb_onoff");
    // The switch comes first, then five IDs per record, so 1 + 9 * 5 = 46. Record 2, damp, starts
    // at index 11 and its last depth is at 15.
    for (int r = 0; r < 9; ++r)
    {
        const juce::String id = juce::String ("fx_pitchverb_") + values[r];
        EXPECT_EQ (d.ids[1 + 5 * r], id);
        EXPECT_EQ (d.ids[2 + 5 * r], id + "_modsrc1");
        EXPECT_EQ (d.ids[5 + 5 * r], id + "_moddep2");
        EXPECT_EQ (d.getModParam (r), records[r]) << id;
    }
}

TEST (FxPitchVerbData, StoresValuesWithoutAPresetTree)
{
    FxPitchVerbData d;
    vantor::test::startModel (d);
    EXPECT_FLOAT_EQ (d.mix.value, 0.35f);
    EXPECT_FLOAT_EQ (d.lp.value, 1.0f);
    EXPECT_TRUE (d.onOff.load());

    EXPECT_TRUE (d.isContain ("fx_pitchverb_pitch", 0.75f));
    EXPECT_FLOAT_EQ (d.pitch.value, 0.75f);
    EXPECT_FALSE (d.isContain ("fx_reverb_mix", 0.2f));

    // A source alone does not make the record active; it takes a depth as well, and a negative one
    // counts.
    d.setParamVal ("fx_pitchverb_gain_modsrc2", 12.0f);
    EXPECT_FALSE (d.gain.active);
    d.setParamVal ("fx_pitchverb_gain_moddep2", -0.3f);
    EXPECT_TRUE (d.gain.active);

    d.updateVtState();
    EXPECT_FALSE (d.unitTree.isValid()) << "adds nothing to rack presets";
}
} // namespace

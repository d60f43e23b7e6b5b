// The state document: what a save writes, in which order, and that it reads back exactly.
#include <gtest/gtest.h>
#include "StateTestHelpers.h"

namespace statetest
{
namespace
{
// Gives each test a newly built processor. The tests reach into its trees and data directly, then
// look at what a save makes of them.
struct StateDocumentTest : ::testing::Test
{
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    // Binds to the object the line above creates, so the two members have to stay in this order.
    VantorAudioProcessor& p = *processor;
};

TEST_F (StateDocumentTest, ANewInstanceWritesEveryItemInItsFixedOrder)
{
    const auto doc = documentOf (p);
    ASSERT_TRUE (doc->hasTagName ("VANTOR"));

    // Seven leading names come first, then one name per parameter in table order, then seven
    // tables and ten path coordinates. Against the total of 2263 checked below, that leaves 2263 -
    // 7 - 7 - 10 = 2239 parameters. Adding a parameter changes that total as well.
    juce::StringArray expected { "pluginVersion", "presetName", "preset_author", "preset_cate", "preset_rating",
                                 "midifx_lock", "audiofx_lock" };
    expected.addArray (p.paramIds);
    expected.addArray ({ "mpetblstr1", "mpetblstr2", "mpetblstr3", "wtable1", "wtable2", "wtable3", "wtable4" });
    for (int k = 1; k <= 5; ++k)
        expected.addArray ({ "rm_p" + juce::String (k) + "x", "rm_p" + juce::String (k) + "y" });

    // Fatal, because the loop below pairs names by index and means nothing once the lengths
    // differ.
    ASSERT_EQ (doc->getNumAttributes(), 2263);
    for (int i = 0; i < doc->getNumAttributes(); ++i)
        ASSERT_EQ (doc->getAttributeName (i), expected[i]) << "attribute " << i;

    // The tolerance is tight enough to tell a double from a widened float: 1.4f is off by about
    // 2.4e-8 and would fail.
    EXPECT_NEAR (doc->getDoubleAttribute ("pluginVersion"), 1.4, 1.0e-12);
    EXPECT_EQ (doc->getStringAttribute ("presetName"), "Init");
    EXPECT_EQ (doc->getStringAttribute ("preset_author"), "");
    EXPECT_EQ (doc->getStringAttribute ("preset_cate"), "100000");
    EXPECT_EQ (doc->getStringAttribute ("preset_rating"), "400003");
    EXPECT_EQ (doc->getStringAttribute ("midifx_lock"), "0");
    EXPECT_EQ (doc->getStringAttribute ("audiofx_lock"), "0");

    // Plain values, not normalised: the text of each catalogue default widened from float.
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        ASSERT_EQ ((float) doc->getDoubleAttribute (p.paramIds[i]), p.profile.getDefVal (i)) << p.paramIds[i];

    // The framework's base64 text opens with the byte count and a dot, so this pins each table at
    // 4096 bytes.
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE (doc->getStringAttribute ("mpetblstr" + juce::String (n)).startsWith ("4096."));
    // "16384." takes 6 characters, and each further character carries 6 bits: 16384 * 8 / 6 =
    // 21845.3, rounded up to 21846.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ (doc->getStringAttribute ("wtable" + juce::String (k)).length(), 6 + 21846);

    // Attribute names count the points from 1, the array from 0. The values 0, 0.5 and 1 are exact
    // in binary, so they can be compared without a tolerance.
    const float path[5][2] = { { 0.5f, 0.5f }, { 0, 1 }, { 1, 1 }, { 0, 0 }, { 1, 0 } };
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (doc->getDoubleAttribute ("rm_p" + juce::String (k + 1) + "x"), path[k][0]);
        EXPECT_EQ (doc->getDoubleAttribute ("rm_p" + juce::String (k + 1) + "y"), path[k][1]);
    }

    juce::StringArray children;
    for (auto* child : doc->getChildIterator())
        children.add (child->getTagName());
    EXPECT_EQ (children, juce::StringArray ({ "mpenv_master", "midifx", "velocurve", "scale", "arp_master",
                                              "fxrack_master", "uistate" }));

    // An empty chain is still written with its prefix, not as an empty text.
    auto* midifx = doc->getChildByName ("midifx");
    EXPECT_EQ (midifx->getStringAttribute ("midifx_order"), "MIDIFX:");
    EXPECT_EQ (midifx->getStringAttribute ("midifx_scalelabel"), "Scale");
    EXPECT_EQ (doc->getChildByName ("arp_master")->getNumChildElements(), 3);
    EXPECT_EQ (doc->getChildByName ("arp_master")->getChildElement (0)->getNumChildElements(), 32);
    EXPECT_EQ (doc->getChildByName ("mpenv_master")->getChildElement (2)->getNumChildElements(), 2);
}

TEST_F (StateDocumentTest, EveryFormIsTheSameDocumentAndSavingTwiceGivesTheSameBytes)
{
    p.setValueToValueTree (indexOf (p, "synth_mastervol"), 0.3f);

    const auto first = chunkOf (p), second = chunkOf (p);
    EXPECT_EQ (first, second);

    // Passing false makes attribute order count too, so the chunk has to match the preset document
    // in sequence as well as in content.
    const auto preset = documentOf (p);
    const auto fromChunk = juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize());
    ASSERT_NE (fromChunk, nullptr);
    EXPECT_TRUE (fromChunk->isEquivalentTo (preset.get(), false));

    juce::String text;
    p.getStateAsText (text);
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (juce::XmlDocument::parse (text)->isEquivalentTo (preset.get(), false));

    // Compares addresses: the call has to hand out the live parameter tree itself, not a copy.
    EXPECT_EQ (&p.getValueTreeStateSavingPreset(), &p.parameters.state);
}

// Missing and non-numeric are different cases: a missing rating is written as its default 400003,
// while a category of "pop" is written as 0, not as its default 100000.
TEST_F (StateDocumentTest, MissingOrNonNumericPropertiesFallBack)
{
    p.presetNamePathTree.removeProperty ("preset_n", nullptr);
    p.presetInfo.setProperty ("preset_cate", "pop", nullptr);
    p.presetInfo.removeProperty ("preset_rating", nullptr);
    p.midiFxTree.setProperty ("midifx_lock", "locked", nullptr);
    p.presetInfo.setProperty ("preset_author", "Somebody", nullptr);

    const auto doc = documentOf (p);
    EXPECT_EQ (doc->getStringAttribute ("presetName"), "--------");
    EXPECT_EQ (doc->getStringAttribute ("preset_cate"), "0");
    EXPECT_EQ (doc->getStringAttribute ("preset_rating"), "400003");
    EXPECT_EQ (doc->getStringAttribute ("midifx_lock"), "0");
    EXPECT_EQ (doc->getStringAttribute ("preset_author"), "Somebody");
}

// Everything a document carries comes back in a fresh instance; a document restored once and
// saved again keeps its bytes through any number of further instances.
TEST_F (StateDocumentTest, AChangedStateRoundTripsThroughFreshInstances)
{
    // Changing only every seventh parameter leaves unchanged neighbours between the changed ones,
    // so a value restored to the wrong index shows up.
    for (int i = 0; i < Vantor_ParamProfile::numParams; i += 7)
        p.setValueToValueTree (i, otherValue (p, i));

    // Fractions such as 0.125, 0.75 and 0.25 survive float, double and text exactly, which lets
    // the checks after the restore use plain equality.
    p.synthGlobalData.vecPathPoints[2][0] = 0.125f;
    p.synthGlobalData.vecPathPoints[4][1] = 0.75f;
    p.mpenvMasterTree.getChild (1).getChild (0).setProperty ("yfactor", 0.25, nullptr);
    p.arpMasterTree.getChild (0).getChild (5).setProperty ("note3", 1, nullptr);
    p.midiFxTree.setProperty ("midifx_order", "MIDIFX:41 61", nullptr);
    p.fxRackTree.setProperty ("fx_order", "FxChain:101 141", nullptr);
    p.scaleTree.setProperty ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", nullptr);
    p.uiStateTree.setProperty ("pddisposcindex", 2, nullptr);
    p.setPresetName ("Round Trip");

    std::array<double, OscData::waveLength> wave {};
    // One sine cycle, stopping a step short of the full turn. Table index 2 travels as the
    // attribute wtable3.
    for (int i = 0; i < OscData::waveLength; ++i)
        wave[(size_t) i] = std::sin (juce::MathConstants<double>::twoPi * i / OscData::waveLength);
    p.oscData.setWavetableData (wave, 2);

    const auto original = parameterSnapshot (p);
    const auto chunkA = chunkOf (p);

    VantorAudioProcessor b;
    b.setStateInformation (chunkA.getData(), (int) chunkA.getSize());
    const auto restoredValues = parameterSnapshot (b);
    // The tolerance grows with each parameter's range: a range of -1 to 1 allows 2e-6.
    for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)       // once through the normalised range
        ASSERT_NEAR (restoredValues[(size_t) i], original[(size_t) i],
                     1.0e-6f * (p.profile.getMaxVal (i) - p.profile.getMinVal (i))) << p.paramIds[i];
    EXPECT_EQ (b.synthGlobalData.vecPathPoints[2][0], 0.125f);
    EXPECT_EQ (b.synthGlobalData.vecPathPoints[4][1], 0.75f);
    EXPECT_EQ ((double) b.mpenvMasterTree.getChild (1).getChild (0).getProperty ("yfactor"), 0.25);
    EXPECT_EQ ((int) b.arpMasterTree.getChild (0).getChild (5).getProperty ("note3"), 1);
    // No messages are pumped before these checks, so a restore on this thread has to update the
    // values and parsed data, not just the trees, before it returns.
    EXPECT_EQ (b.midiFxValue.toString(), "MIDIFX:41 61");
    // The parsed order drops the last digit of each entry: 101 gives 10 and 141 gives 14.
    EXPECT_EQ (b.fxChainData.order, std::vector<int> ({ 10, 14 }));
    EXPECT_EQ (b.midiFxScaleData.scaleMap[1], 0);
    EXPECT_EQ (b.getPresetName(), "Round Trip");
    EXPECT_EQ (b.presetInfo.getProperty ("preset_name").toString(), "Round Trip");

    std::array<double, OscData::waveLength> restored {};
    b.oscData.getWavetableData (restored, 2);
    // The table travels as raw bytes in base64, not as decimal text, so every sample has to match
    // exactly.
    EXPECT_EQ (restored, wave);

    // Bytes are compared from the second save on, not with chunkA: the first restore may shift a
    // value slightly in the normalised range, and after that nothing may drift.
    const auto chunkB = chunkOf (b);
    VantorAudioProcessor c;
    c.setStateInformation (chunkB.getData(), (int) chunkB.getSize());
    EXPECT_EQ (chunkOf (c), chunkB);
}
} // namespace
} // namespace statetest

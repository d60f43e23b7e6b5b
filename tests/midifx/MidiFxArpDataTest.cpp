/*
 * Pins how the arpeggiator's data model turns parameter values into the settings of its two
 * layers. A test has createParamMap build the ID list, sends values by ID through isContain or
 * setParamVal, and reads the layer fields, where offsets, truncation and limits have been applied.
 * The step grid takes a separate path: it is set step by step or loaded from the processor's state
 * tree. updateVtState then copies settings and grid into the unit tree. The list has to be built
 * first, since without it values are refused and no unit tree exists.
 */
#include <gtest/gtest.h>

#include "midifx/MidiFxArpData.h"
#include "tests/model/CatalogueDefaults.h"

#include <functional>
#include <limits>

namespace
{
// GoogleTest builds a new fixture for each test, so no test sees another's values. The ID list is
// ready on entry, but the catalogue defaults are not passed: the layers keep their constructor
// values and clear change flags until a test calls passCatalogueDefaults.
struct MidiFxArpDataTest : ::testing::Test
{
    MidiFxArpDataTest() { m.createParamMap(); }

    MidiFxArpData m;
};

/** The processor's grid tree: three units of 32 steps with four "note" properties, all 0. */
juce::ValueTree makeArpMasterTree()
{
    juce::ValueTree root ("arp_master");
    for (int u = 1; u <= 3; ++u)
    {
        juce::ValueTree unit ("arp_unit" + juce::String (u));
        for (int s = 1; s <= 32; ++s)
        {
            juce::ValueTree step ("step" + juce::String (s));
            for (int k = 1; k <= 4; ++k)
                step.setProperty ("note" + juce::String (k), 0, nullptr);
            unit.appendChild (step, nullptr);
        }
        root.appendChild (unit, nullptr);
    }
    return root;
}

using Flags = std::array<bool, 4>;
} // namespace

// A layer block holds 13 settings, eight lanes of 32 steps, then four more settings. Layer 2
// repeats it 273 places later: snap is at 13 and at 13 + 273 = 286. An ID inserted in the first
// block shifts those behind it and fails here.
TEST_F (MidiFxArpDataTest, ListHoldsPowerThenTwoLayerBlocksInDecodingOrder)
{
    // 1 power switch + 2 x (17 settings + 8 lanes x 32 steps) = 1 + 2 x 273 = 547.
    ASSERT_EQ (m.ids.size(), 547);

    const std::pair<int, const char*> spots[] {
        { 0, "fx_arp_onoff" },
        { 1, "fx_arpunit1_onoff" },        { 2, "fx_arpunit1_hold" },         { 3, "fx_arpunit1_size" },
        { 6, "fx_arpunit1_oct" },          { 13, "fx_arpunit1_snap" },        { 14, "fx_arpunit1_pitch1" },
        { 45, "fx_arpunit1_pitch32" },     { 46, "fx_arpunit1_steponoff1" },  { 110, "fx_arpunit1_stepvel1" },
        { 142, "fx_arpunit1_stepgate1" },  { 174, "fx_arpunit1_stepprob1" },  { 206, "fx_arpunit1_stepoct1" },
        { 238, "fx_arpunit1_stepmod1" },   { 269, "fx_arpunit1_stepmod32" },  { 270, "fx_arpunit1_host" },
        { 271, "fx_arpunit1_arpmode" },    { 272, "fx_arpunit1_rate" },       { 273, "fx_arpunit1_mode2note" },
        { 274, "fx_arpunit2_onoff" },      { 286, "fx_arpunit2_snap" },       { 447, "fx_arpunit2_stepprob1" },
        { 479, "fx_arpunit2_stepoct1" },   { 543, "fx_arpunit2_host" },       { 546, "fx_arpunit2_mode2note" },
    };
    for (const auto& [index, id] : spots)
        EXPECT_EQ (m.ids[index], id) << "index " << index;

    // Exactly the catalogue's arpeggiator rows, minus the panel's own page and layer selectors.
    auto catalogueRows = Vantor_ParamProfile::idsWithPrefixes ({ "fx_arp_", "fx_arpunit1_", "fx_arpunit2_" });
    catalogueRows.removeString ("fx_arp_layer");
    catalogueRows.removeString ("fx_arpunit1_tab");
    catalogueRows.removeString ("fx_arpunit2_tab");
    auto listed = m.ids;
    listed.removeDuplicates (false);
    EXPECT_EQ (listed.size(), 547);   // no ID listed twice
    // Sorting reduces the comparison to membership, as the order was pinned by the spot checks
    // above. It works on a copy, because the model's own list must keep its order.
    catalogueRows.sort (false);
    listed.sort (false);
    EXPECT_EQ (listed, catalogueRows);

    // Building the list again replaces it and the unit tree.
    m.createParamMap();
    // The fixture has already built the list once, so a second build that appended would give 1094
    // IDs.
    EXPECT_EQ (m.ids.size(), 547);
    EXPECT_EQ (m.unitTree.getNumChildren(), 2);
}

TEST_F (MidiFxArpDataTest, ConstructionThenCatalogueDefaults)
{
    const MidiFxArpData fresh;
    EXPECT_TRUE (fresh.unitOn);
    EXPECT_TRUE (fresh.layers[0].onoff);
    EXPECT_FALSE (fresh.layers[1].onoff);
    EXPECT_EQ (fresh.hostPpqPosition, -1.0f);
    for (const auto& l : fresh.layers)
    {
        EXPECT_EQ (l.curStep.load(), -1);
        EXPECT_FALSE (l.patternChanged.load() || l.holdChanged.load() || l.rangeChanged.load());
        EXPECT_FALSE (l.displayChanged.load());
    }

    EXPECT_TRUE (vantor::test::passCatalogueDefaults (m).isEmpty());   // every listed ID has a row

    EXPECT_TRUE (m.unitOn);
    EXPECT_TRUE (m.layers[0].onoff);
    EXPECT_FALSE (m.layers[1].onoff);
    for (const auto& l : m.layers)
    {
        EXPECT_FALSE (l.hold);
        EXPECT_EQ (l.host, 1);
        EXPECT_EQ (l.arpmode, 0);
        EXPECT_EQ (l.mode, 0);
        EXPECT_EQ (l.spd, 7);
        EXPECT_EQ (l.rate, 0.5f);
        EXPECT_EQ (l.size, 16);
        EXPECT_EQ (l.oct, 1.0f);
        EXPECT_EQ (l.ptchshift, 0);
        EXPECT_EQ (l.gate, 1.0f);
        EXPECT_EQ (l.inlow, 0);
        EXPECT_EQ (l.inhigh, 127);
        // Pitch and octave lanes are stored relative to their centre: a pitch parameter of 12 and
        // a step octave parameter of 2 both become 0. Zero is therefore the middle of their range,
        // not its bottom.
        for (int s = 0; s < MidiFxArpData::numSteps; ++s)
        {
            EXPECT_EQ (l.pitch[s], 0.0f);
            EXPECT_TRUE (l.steponoff[s]);
            EXPECT_FALSE (l.stepslide[s]);
            EXPECT_EQ (l.stepvel[s], 0.9f);
            EXPECT_EQ (l.stepgate[s], 1.0f);
            EXPECT_EQ (l.stepprob[s], 1.0f);
            EXPECT_EQ (l.stepoct[s], 0.0f);
            EXPECT_EQ (l.stepmod[s], 0.0f);
        }
        // The start-up pass leaves the change flags set, so the engine's first block reads them.
        EXPECT_TRUE (l.patternChanged.load() && l.holdChanged.load() && l.rangeChanged.load());
    }
}

// Each row writes one value by ID into a model holding the defaults, then reads one field of the
// addressed layer. The same field of the other layer must still equal its default, which catches
// an ID decoded to the wrong block.
TEST_F (MidiFxArpDataTest, StoringRules)
{
    using L = MidiFxArpData::ArpLayerSettings;
    struct Case
    {
        const char* id;
        float value;
        int layer;
        // Returning double lets one exact comparison serve bool, int and float fields. This is why
        // the expected column has 0.3f: the double 0.3 differs from the stored float.
        std::function<double (const L&)> field;
        double expected;
    };

    // Whole-number settings are truncated and kept in range, and size and octaves gain 1: a size
    // of 7.9 becomes 7 and is stored as 8, while 1000 ends at 32. Truncation goes towards zero, so
    // -3.7 gives -3, where rounding down would give -4. Pitch subtracts 12, so 0 to 24 becomes -12
    // to 12; step octave subtracts 2, so 0 to 4 becomes -2 to 2. Step numbers in IDs count from 1,
    // so pitch32 lands in pitch[31].
    const Case cases[] {
        { "fx_arpunit1_onoff", 0.4f, 0, [] (const L& l) { return l.onoff; }, 0 },
        { "fx_arpunit2_onoff", 0.6f, 1, [] (const L& l) { return l.onoff; }, 1 },
        { "fx_arpunit1_hold", 1.0f, 0, [] (const L& l) { return l.hold; }, 1 },
        { "fx_arpunit1_size", 1.0f, 0, [] (const L& l) { return l.size; }, 2 },
        { "fx_arpunit1_size", 31.0f, 0, [] (const L& l) { return l.size; }, 32 },
        { "fx_arpunit2_size", 7.9f, 1, [] (const L& l) { return l.size; }, 8 },
        { "fx_arpunit1_oct", 0.0f, 0, [] (const L& l) { return l.oct; }, 1 },
        { "fx_arpunit2_oct", 3.0f, 1, [] (const L& l) { return l.oct; }, 4 },
        { "fx_arpunit1_mode", 12.0f, 0, [] (const L& l) { return l.mode; }, 12 },
        { "fx_arpunit1_spd", 29.0f, 0, [] (const L& l) { return l.spd; }, 29 },
        { "fx_arpunit1_host", 2.0f, 0, [] (const L& l) { return l.host; }, 2 },
        { "fx_arpunit2_arpmode", 1.0f, 1, [] (const L& l) { return l.arpmode; }, 1 },
        { "fx_arpunit1_ptchshift", -24.0f, 0, [] (const L& l) { return l.ptchshift; }, -24 },
        { "fx_arpunit1_ptchshift", -3.7f, 0, [] (const L& l) { return l.ptchshift; }, -3 },   // truncated
        { "fx_arpunit1_rate", 0.25f, 0, [] (const L& l) { return l.rate; }, 0.25 },
        { "fx_arpunit1_velin", 0.75f, 0, [] (const L& l) { return l.velin; }, 0.75 },
        { "fx_arpunit1_gate", 0.5f, 0, [] (const L& l) { return l.gate; }, 0.5 },
        { "fx_arpunit2_shuffle", -1.0f, 1, [] (const L& l) { return l.shuffle; }, -1 },
        { "fx_arpunit1_inlow", 100.0f, 0, [] (const L& l) { return l.inlow; }, 100 },
        { "fx_arpunit1_inhigh", 20.0f, 0, [] (const L& l) { return l.inhigh; }, 20 },   // below inlow: kept
        { "fx_arpunit1_snap", 3.0f, 0, [] (const L& l) { return l.snap; }, 3 },
        { "fx_arpunit2_mode2note", 7.0f, 1, [] (const L& l) { return l.mode2note; }, 7 },
        { "fx_arpunit1_pitch1", 12.0f, 0, [] (const L& l) { return l.pitch[0]; }, 0 },
        { "fx_arpunit1_pitch32", 0.0f, 0, [] (const L& l) { return l.pitch[31]; }, -12 },
        { "fx_arpunit2_pitch5", 24.0f, 1, [] (const L& l) { return l.pitch[4]; }, 12 },
        { "fx_arpunit1_steponoff3", 0.0f, 0, [] (const L& l) { return l.steponoff[2]; }, 0 },
        { "fx_arpunit2_stepslide32", 1.0f, 1, [] (const L& l) { return l.stepslide[31]; }, 1 },
        { "fx_arpunit1_stepvel2", 0.3f, 0, [] (const L& l) { return l.stepvel[1]; }, 0.3f },
        { "fx_arpunit1_stepgate9", 0.2f, 0, [] (const L& l) { return l.stepgate[8]; }, 0.2f },
        { "fx_arpunit2_stepprob7", 0.4f, 1, [] (const L& l) { return l.stepprob[6]; }, 0.4f },
        { "fx_arpunit2_stepoct7", 4.0f, 1, [] (const L& l) { return l.stepoct[6]; }, 2 },
        { "fx_arpunit1_stepoct1", 2.0f, 0, [] (const L& l) { return l.stepoct[0]; }, 0 },
        { "fx_arpunit1_stepoct32", 0.0f, 0, [] (const L& l) { return l.stepoct[31]; }, -2 },
        { "fx_arpunit2_stepmod32", 0.8f, 1, [] (const L& l) { return l.stepmod[31]; }, 0.8f },
        // Values beyond the range stay within it, so the engine never indexes past its tables.
        { "fx_arpunit1_size", 1000.0f, 0, [] (const L& l) { return l.size; }, 32 },
        { "fx_arpunit1_mode", -5.0f, 0, [] (const L& l) { return l.mode; }, 0 },
        { "fx_arpunit1_spd", 1.0e9f, 0, [] (const L& l) { return l.spd; }, 29 },
    };

    MidiFxArpData defaults;   // to see that the other layer is untouched
    defaults.createParamMap();
    vantor::test::passCatalogueDefaults (defaults);

    for (const auto& c : cases)
    {
        // A new model per row keeps an earlier write from hiding a missing one, as two rows both
        // expect a size of 32.
        MidiFxArpData model;
        model.createParamMap();
        vantor::test::passCatalogueDefaults (model);

        // isContain is not a pure lookup: it also stores the value, and true means that the ID was
        // taken.
        EXPECT_TRUE (model.isContain (c.id, c.value)) << c.id;
        EXPECT_EQ (c.field (model.layers[(size_t) c.layer]), c.expected) << c.id << " = " << c.value;
        EXPECT_EQ (c.field (model.layers[(size_t) (1 - c.layer)]), c.field (defaults.layers[(size_t) (1 - c.layer)]))
            << c.id << " leaked into the other layer";
    }

    // The power switch belongs to the whole unit, so it has no other layer to compare. Off comes
    // first because unitOn is already true after construction.
    m.setParamVal ("fx_arp_onoff", 0.0f);
    EXPECT_FALSE (m.unitOn);
    m.setParamVal ("fx_arp_onoff", 1.0f);
    EXPECT_TRUE (m.unitOn);
}

// The defaults are not passed here, because that pass would raise all three flags before the first
// check. Mode raises patternChanged, hold raises holdChanged, and either input limit raises
// rangeChanged.
TEST_F (MidiFxArpDataTest, ChangeFlagsFollowTheirSettingsOnly)
{
    auto& l = m.layers[1];

    m.setParamVal ("fx_arpunit2_spd", 3.0f);
    m.setParamVal ("fx_arpunit2_pitch4", 3.0f);
    m.setParamVal ("fx_arpunit2_onoff", 1.0f);
    EXPECT_FALSE (l.patternChanged.load() || l.holdChanged.load() || l.rangeChanged.load());

    m.setParamVal ("fx_arpunit2_mode", 2.0f);
    EXPECT_TRUE (l.patternChanged.load());
    EXPECT_FALSE (l.holdChanged.load() || l.rangeChanged.load());

    m.setParamVal ("fx_arpunit2_hold", 0.0f);   // any write counts, not only a change of value
    EXPECT_TRUE (l.holdChanged.load());

    l.rangeChanged = false;
    m.setParamVal ("fx_arpunit2_inlow", 5.0f);
    // exchange returns the flag and clears it in one step, so the inhigh write below has to raise
    // it again.
    EXPECT_TRUE (l.rangeChanged.exchange (false));
    m.setParamVal ("fx_arpunit2_inhigh", 50.0f);
    EXPECT_TRUE (l.rangeChanged.load());

    const auto& other = m.layers[0];
    EXPECT_FALSE (other.patternChanged.load() || other.holdChanged.load() || other.rangeChanged.load());
}

TEST_F (MidiFxArpDataTest, UnknownIdsAndNonFiniteValuesChangeNothing)
{
    vantor::test::passCatalogueDefaults (m);
    const auto before = m.layers[0].size;

    // The panel's own rows and IDs of no arpeggiator row are not taken.
    for (auto* id : { "fx_arp_layer", "fx_arpunit1_tab", "fx_arpunit2_tab", "fx_arpunit3_onoff",
                      "fx_arpunit1_pitch33", "fx_arpunit1_pitch0", "fx_arpunit1_size ", "" })
    {
        // A value of 3 would be stored as a size of 4, so a wrong match on the size ID shows up
        // against the default of 16. Matching is exact: a trailing space is enough to refuse an
        // ID, and step numbers run from 1 to 32.
        EXPECT_FALSE (m.isContain (id, 3.0f)) << id;
        m.setParamVal (id, 3.0f);
    }
    EXPECT_EQ (m.layers[0].size, before);

    // Non-finite values must be dropped before conversion: casting NaN to int is undefined in C++,
    // and since ordered comparisons with NaN are false, a range check can let it through.
    m.setParamVal ("fx_arpunit1_size", std::numeric_limits<float>::quiet_NaN());
    m.setParamVal ("fx_arpunit1_gate", std::numeric_limits<float>::infinity());
    m.setParamVal ("fx_arp_onoff", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (m.layers[0].size, before);
    EXPECT_EQ (m.layers[0].gate, 1.0f);
    EXPECT_TRUE (m.unitOn);

    // Before createParamMap the list is empty and nothing is taken.
    MidiFxArpData unmapped;
    EXPECT_FALSE (unmapped.isContain ("fx_arpunit1_size", 3.0f));
    unmapped.setParamVal ("fx_arpunit1_size", 3.0f);
    EXPECT_EQ (unmapped.layers[0].size, 16);
}

TEST_F (MidiFxArpDataTest, GridStepsAreWrittenAndReadWhole)
{
    m.setGridStep (1, 31, Flags { true, false, true, true });
    EXPECT_EQ (m.getGridStep (1, 31), (Flags { true, false, true, true }));
    // Flags 0, 2 and 3 are set: 1 + 4 + 8 = 13, which is 0b1101.
    EXPECT_EQ (m.layers[1].grid[31].load(), 0b1101u);   // flag k is bit k of the step's word
    EXPECT_EQ (m.getGridStep (0, 31), Flags {});         // the other layer is untouched

    // Out-of-range layers and steps are ignored.
    m.setGridStep (2, 0, Flags { true, true, true, true });
    m.setGridStep (0, 32, Flags { true, true, true, true });
    m.setGridStep (-1, -1, Flags { true, true, true, true });
    EXPECT_EQ (m.getGridStep (2, 0), Flags {});
    EXPECT_EQ (m.getGridStep (0, 32), Flags {});
    // The loop ends at step 30 because step 31 of layer 2 was set on purpose above. Reading the
    // raw words shows that no refused write landed elsewhere.
    for (const auto& l : m.layers)
        for (int s = 0; s < 31; ++s)
            EXPECT_EQ (l.grid[s].load(), 0u);
}

// Loading replaces the whole grid, so steps that are off in the tree are cleared in the model. The
// first two units fill layers 0 and 1, and note1 to note4 become flags 0 to 3.
TEST_F (MidiFxArpDataTest, GridsFromTheStateTree)
{
    m.setGridStep (0, 5, Flags { true, true, true, true });   // overwritten by the load

    auto tree = makeArpMasterTree();
    tree.getChild (0).getChild (0).setProperty ("note1", 1, nullptr);
    tree.getChild (0).getChild (31).setProperty ("note4", "2", nullptr);   // text that reads as an integer
    tree.getChild (1).getChild (3).setProperty ("note2", 1, nullptr);
    tree.getChild (1).getChild (3).setProperty ("note3", -1, nullptr);    // not above 0: off
    tree.getChild (2).getChild (0).setProperty ("note1", 1, nullptr);     // the third unit is not read
    m.setGridsFromTree (tree);

    EXPECT_EQ (m.getGridStep (0, 0), (Flags { true, false, false, false }));
    EXPECT_EQ (m.getGridStep (0, 31), (Flags { false, false, false, true }));
    EXPECT_EQ (m.getGridStep (0, 5), Flags {});
    EXPECT_EQ (m.getGridStep (1, 3), (Flags { false, true, false, false }));
    EXPECT_EQ (m.getGridStep (1, 0), Flags {});

    // A missing unit or step reads as off.
    tree.removeChild (1, nullptr);
    // Removing step1 moves step32 from child position 31 to 30. It is still expected at grid step
    // 31 below, so steps have to be found by name, not by position.
    tree.getChild (0).removeChild (0, nullptr);
    m.setGridsFromTree (tree);
    EXPECT_EQ (m.getGridStep (0, 0), Flags {});
    EXPECT_EQ (m.getGridStep (0, 31), (Flags { false, false, false, true }));
    EXPECT_EQ (m.getGridStep (1, 3), Flags {});
}

TEST_F (MidiFxArpDataTest, UnitTreeCarriesStoredValuesAndGrid)
{
    vantor::test::passCatalogueDefaults (m);
    m.setParamVal ("fx_arpunit2_pitch3", 15.0f);
    m.setParamVal ("fx_arpunit2_stepoct32", 4.0f);
    m.setParamVal ("fx_arpunit2_stepslide1", 1.0f);
    m.setGridStep (0, 2, Flags { true, false, false, true });
    m.updateVtState();

    EXPECT_TRUE (m.unitTree.hasType ("MidiFX_Arp"));
    ASSERT_EQ (m.unitTree.getNumChildren(), 2);
    const auto t1 = m.unitTree.getChildWithName ("arpunit1");
    const auto t2 = m.unitTree.getChildWithName ("arpunit2");
    ASSERT_TRUE (t1.isValid() && t2.isValid());
    // ValueTree compares identity, not content, so layerTree must be the very node inside the unit
    // tree; a copy with equal properties would fail.
    EXPECT_EQ (t1, m.layers[0].layerTree);

    // Converted values, not parameter values: the panel subtracts 1 from size and octaves.
    EXPECT_EQ (t1["fx_arpunit1_size"], juce::var (16));
    // var converts between types when read, so a value check alone would miss a setting written
    // with the wrong type.
    EXPECT_TRUE (t1["fx_arpunit1_size"].isInt());
    EXPECT_EQ ((double) t1["fx_arpunit1_oct"], 1.0);
    EXPECT_TRUE (t1["fx_arpunit1_oct"].isDouble());
    EXPECT_TRUE (t1["fx_arpunit1_onoff"].isBool());
    EXPECT_FALSE ((bool) t2["fx_arpunit2_onoff"]);
    EXPECT_EQ ((int) t1["fx_arpunit1_inhigh"], 127);
    EXPECT_EQ ((int) t1["fx_arpunit1_host"], 1);
    EXPECT_EQ ((double) t1["fx_arpunit1_rate"], 0.5);
    EXPECT_EQ ((double) t2["fx_arpunit2_pitch3"], 3.0);
    EXPECT_EQ ((double) t2["fx_arpunit2_stepoct32"], 2.0);
    EXPECT_TRUE ((bool) t2["fx_arpunit2_stepslide1"]);
    EXPECT_NEAR ((double) t1["fx_arpunit1_stepvel1"], 0.9, 1.0e-6);

    // Property k holds the flag of the (5-k)-th lowest note.
    EXPECT_TRUE ((bool) t1["fx_arpunit1_mode2note3_4"]);
    EXPECT_TRUE ((bool) t1["fx_arpunit1_mode2note3_1"]);
    EXPECT_FALSE ((bool) t1["fx_arpunit1_mode2note3_2"]);
    EXPECT_FALSE ((bool) t1["fx_arpunit1_mode2note3_3"]);
    EXPECT_TRUE (t2.hasProperty ("fx_arpunit2_mode2note32_4"));
    EXPECT_FALSE (t1.hasProperty ("fx_arp_onoff"));   // the power switch is not part of a layer preset

    // 17 settings + 8 lanes x 32 + 32 x 4 grid flags per layer.
    EXPECT_EQ (t1.getNumProperties(), 17 + 8 * 32 + 32 * 4);

    // Without a unit tree nothing is written and nothing fails.
    MidiFxArpData unmapped;
    unmapped.updateVtState();
    EXPECT_FALSE (unmapped.unitTree.isValid());
}

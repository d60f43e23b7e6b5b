// Whole-table rules of the parameter catalogue, and how the host sees it.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"

namespace
{
// Built on the first call and then shared by the table tests of this file. It is handed out as
// const, so no test can change what the next one reads.
const Vantor_ParamProfile& table()
{
    static Vantor_ParamProfile profile;
    return profile;
}

// IDs that start with "settings_" are left out, as they may hold the same letters without being a
// companion row. This test looks at the ID alone, so its count is independent of the target search
// that it is checked against.
bool isCompanion (const juce::String& id)
{
    return ! id.startsWith ("settings_") && (id.contains ("_modsrc") || id.contains ("_moddep"));
}

TEST (ParamCatalogue, EveryRowIsWellFormed)
{
    const auto& t = table();
    // Fatal on purpose: the loop below uses the literal 2239 as its bound and would ask for rows
    // past the end of a shorter table.
    ASSERT_EQ (t.paramIds.size(), 2239);

    std::set<juce::String> seen;
    for (int i = 0; i < 2239; ++i)
    {
        const auto id = t.getParamID (i);
        SCOPED_TRACE (id.toStdString());
        // An empty ID has to be ruled out by itself, because containsOnly is true for an empty
        // string.
        EXPECT_TRUE (id.isNotEmpty());
        EXPECT_LE (id.length(), 29);
        EXPECT_TRUE (id.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_"));
        EXPECT_TRUE (seen.insert (id).second) << "duplicate ID";
        EXPECT_LE (t.getParamName (i).length(), 28);
        EXPECT_EQ (t.getParamLabel (i), t.getParamName (i));
        // The lookup must lead back to the same row, which two rows with one ID could not both
        // fulfil.
        EXPECT_EQ (t.getParamIndexFromString (id), i);

        const auto r = t.getValRange (i);
        const float def = t.getDefVal (i);
        EXPECT_EQ (r.skew, 1.0f);
        EXPECT_GE (def, r.start);
        EXPECT_LE (def, r.end);
        // Three kinds of row are allowed: continuous (0), whole steps (1) and hundredths (0.01).
        EXPECT_TRUE (r.interval == 0.0f || r.interval == 1.0f || r.interval == 0.01f);
        if (r.interval > 0.0f)
        {
            // Snapping rounds to the nearest step counted from the start of the range. The
            // tolerance leaves room for float rounding, which steps of 0.01 bring with them.
            EXPECT_NEAR (r.snapToLegalValue (def), def, 1.0e-5f) << "default off the step grid";
        }
    }
}

TEST (ParamCatalogue, GroupSizesAndIndexLists)
{
    const auto& t = table();
    // The group number is used directly as the index here, so it has to lie in 0 to 4. The five
    // sizes checked below add up to 2239, the whole table.
    int sizes[5] {};
    for (int i = 0; i < 2239; ++i)
        ++sizes[t.paramGroups[i]];

    EXPECT_EQ (sizes[0], 332);
    EXPECT_EQ (sizes[1], 357);
    EXPECT_EQ (sizes[2], 558);
    EXPECT_EQ (sizes[3], 787);
    EXPECT_EQ (sizes[4], 205);

    // Rows on both sides of places where the group changes. A group is not one run of indices:
    // rows 22 and 27 are in group 0 between rows 21 and 28 of group 1, and 1912, 1913 and 1914 are
    // in three different groups.
    for (auto [index, group] : { std::pair { 21, 1 }, { 22, 0 }, { 27, 0 }, { 28, 1 }, { 568, 0 }, { 1912, 2 }, { 1913, 3 }, { 567, 4 }, { 1914, 0 } })
        EXPECT_EQ (t.paramGroups[index], group) << index;

    EXPECT_TRUE (t.notAutomatableIndices.isEmpty());
    EXPECT_EQ (t.soloIndices, juce::Array<int> ({ 2182, 2183, 2184, 2185 }));
}

TEST (ParamCatalogue, DiscreteRowsAreTheSteppedRowsLessEightExceptions)
{
    const auto& t = table();
    int stepped = 0;
    for (int i = 0; i < 2239; ++i)
    {
        const bool isStepped = t.getValRange (i).interval == 1.0f;
        stepped += isStepped ? 1 : 0;
        // Row 9 and the seven rows 1997 to 2003 step by whole numbers and still must not be listed
        // as discrete.
        const bool exception = i == 9 || (i >= 1997 && i <= 2003);
        EXPECT_EQ (t.discreteIndices.contains (i), isStepped && ! exception) << t.getParamID (i);
    }

    EXPECT_EQ (stepped, 1050);

    // The loop above asks only about rows of the table and cannot see an index listed twice.
    // Counting distinct entries closes the other side: 1050 stepped rows less 8 exceptions leave
    // 1042, so no index outside the table is listed either.
    juce::SortedSet<int> distinct;
    for (auto i : t.discreteIndices)
        distinct.add (i);
    EXPECT_EQ (distinct.size(), 1042);
}

TEST (ParamCatalogue, ModulationTargetsAndTheirCompanions)
{
    const auto& t = table();
    int targets = 0, threeSlot = 0, companions = 0;

    for (int i = 0; i < 2239; ++i)
    {
        const auto id = t.getParamID (i);
        companions += isCompanion (id) ? 1 : 0;

        // A target is known only by the row after it, which carries its ID plus "_modsrc1".
        if (i + 1 < 2239 && t.getParamID (i + 1) == id + "_modsrc1")
        {
            ++targets;
            // With two slots the third row after the target is already the first depth, so its ID
            // tells the two layouts apart.
            const int slots = t.getParamID (i + 3) == id + "_modsrc3" ? 3 : 2;
            threeSlot += slots == 3 ? 1 : 0;

            for (int s = 1; s <= slots; ++s)
            {
                // All sources come first, then all depths. For the three-slot target at 221,
                // source 1 is row 222 and depth 3 is row 221 + 3 + 3 = 227.
                const int src = i + s, dep = i + slots + s;
                EXPECT_EQ (t.getParamID (src), id + "_modsrc" + juce::String (s));
                EXPECT_EQ (t.getParamID (dep), id + "_moddep" + juce::String (s));
                EXPECT_EQ (t.getMinVal (src), 0.0f);
                EXPECT_EQ (t.getMaxVal (src), 23.0f);
                EXPECT_TRUE (t.discreteIndices.contains (src));
                EXPECT_EQ (t.getMinVal (dep), -1.0f);
                EXPECT_EQ (t.getMaxVal (dep), 1.0f);
                EXPECT_FALSE (t.discreteIndices.contains (dep));
                EXPECT_EQ (t.paramGroups[src], t.paramGroups[i]);
                EXPECT_EQ (t.getDefVal (src), 0.0f);
                EXPECT_EQ (t.getDefVal (dep), 0.0f);
            }
        }
    }

    EXPECT_EQ (targets, 241);
    EXPECT_EQ (threeSlot, 2);
    // 239 targets with four companions and 2 with six give 956 + 12 = 968, so no companion row
    // stands without a target.
    EXPECT_EQ (companions, 968);
    EXPECT_EQ (t.getParamID (222), "synth_filter1_cf_modsrc1");
    EXPECT_EQ (t.getParamID (227), "synth_filter1_cf_moddep3");
}

TEST (ParamCatalogue, LookupEdgeCases)
{
    const auto& t = table();
    EXPECT_EQ (t.getParamIndexFromString ("oscmode"), 0);
    EXPECT_EQ (t.getParamIndexFromString ("bottomwndw_sel"), 568);
    EXPECT_EQ (t.getParamIndexFromString ("plk_osc2_dec_moddep2"), 2238);
    // Empty, unknown and wrongly capitalised IDs all give -1; the lookup is case-sensitive.
    EXPECT_EQ (t.getParamIndexFromString (""), -1);
    EXPECT_EQ (t.getParamIndexFromString ("lfo3_rate"), -1);
    EXPECT_EQ (t.getParamIndexFromString ("OSCMODE"), -1);
    EXPECT_EQ (t.getValRange (39).interval, 0.01f);
    EXPECT_EQ (t.getValRange (79).interval, 0.0f);
}

TEST (ParamCatalogue, HostNumbersFollowTheGroups)
{
    VantorAudioProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), 2239);

    auto idAt = [&] (int hostIndex) { return dynamic_cast<juce::AudioProcessorParameterWithID*> (params[hostIndex])->paramID; };

    // The host counts group by group, so each pair below is the last row of one group and the
    // first of the next. Group 0 fills 0 to 331, group 1 the next 357 up to 688, group 2 ends at
    // 1246, group 3 at 2033 and group 4 at 2238.
    EXPECT_EQ (idAt (0), "synth_transp");
    EXPECT_EQ (idAt (331), processor.profile.getParamID (2238));
    EXPECT_EQ (idAt (332), "oscmode");
    EXPECT_EQ (idAt (688), processor.profile.getParamID (362));
    EXPECT_EQ (idAt (689), processor.profile.getParamID (569));
    EXPECT_EQ (idAt (1246), "byp_midifx");
    EXPECT_EQ (idAt (2033), "byp_audiofx");
    EXPECT_EQ (idAt (2238), "macro4");

    // Every parameter is automatable, discrete exactly when the table says so.
    for (int h = 0; h < params.size(); ++h)
    {
        // The host's number is not the table's index, so the row has to be found through the ID.
        const int index = processor.profile.getParamIndexFromString (idAt (h));
        EXPECT_TRUE (params[h]->isAutomatable());
        EXPECT_EQ (params[h]->isDiscrete(), processor.profile.discreteIndices.contains (index)) << index;
    }

    // False asks for the direct children only. Their order is that of the group numbers 0 to 4 in
    // the table.
    const auto& groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 5);
    const char* expected[] = { "global", "synth", "midifx", "audiofx", "modulator" };
    for (int g = 0; g < 5; ++g)
    {
        EXPECT_EQ (groups[g]->getID(), expected[g]);
        EXPECT_EQ (groups[g]->getSeparator(), " | ");
    }
}
} // namespace

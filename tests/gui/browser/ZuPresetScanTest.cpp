#include "gui/browser/ZuPresetScan.h"
#include "plugin/PluginProcessor.h"
#include "gui/browser/PresetTreeFixture.h"

#include <gtest/gtest.h>

namespace
{
ZuPresetDataBaseData scanned (const juce::File& root)
{
    ZuPresetDataBaseData holder;
    ZuPresetScan::scan (root, holder);
    return holder;
}

/** "folder/name#id" of every row, in row order. */
std::vector<std::string> rowsOf (const ZuPresetDataBaseData& holder)
{
    std::vector<std::string> out;
    for (const auto& row : holder.rows)
        out.push_back ((row.folder + "/" + row.name + "#" + juce::String (row.rowId)).toStdString());
    return out;
}

using Rows = std::vector<std::string>;
}

TEST (PresetScan, ListsPresetsOfSubFoldersAtAnyDepthButNotOfTheRoot)
{
    PresetTree tree;
    tree.preset ("Bass/a.vantor");
    tree.preset ("Bass/Sub/b.vantor");
    tree.preset ("c.vantor");
    tree.preset ("Leads.old/Lead 1.2.vantor");
    // A dot in a folder's name is part of its name: two volumes stay apart.
    tree.preset ("Vol.2/d.vantor");
    tree.preset ("Vol.3/e.vantor");

    const auto holder = scanned (tree.root);
    EXPECT_EQ (rowsOf (holder), (Rows { "Bass/a#0", "Sub/b#1", "Leads.old/Lead 1.2#2", "Vol.2/d#3", "Vol.3/e#4" }));
    EXPECT_EQ (holder.folders.size(), 5);
}

TEST (PresetScan, OrdersFoldersAndFilesByFullPathInCodePointOrder)
{
    PresetTree tree;
    tree.preset ("a/y.vantor");
    tree.preset ("B/x.vantor");
    tree.preset ("A/Z/z.vantor");
    tree.preset ("B/b.vantor");
    tree.preset ("B/C.vantor");
    tree.folder ("Empty");

    const auto holder = scanned (tree.root);
    EXPECT_EQ (rowsOf (holder), (Rows { "Z/z#0", "B/C#1", "B/b#2", "B/x#3", "a/y#4" }));

    // Folders without presets are in the folder list too, in the same order.
    juce::StringArray names;
    for (const auto& f : holder.folders)
        names.add (f.getRelativePathFrom (tree.root));
    EXPECT_EQ (names.joinIntoString (","), "A,A/Z,B,Empty,a");
}

TEST (PresetScan, SkipsHiddenFoldersHiddenFilesAndOtherExtensions)
{
    PresetTree tree;
    tree.preset (".hidden/p.vantor");
    tree.preset (".hidden/Sub/q.vantor");
    tree.preset ("Bass/.h.vantor");
    tree.preset ("Bass/Upper.VANTOR");
    tree.preset ("Bass/Mixed.Vantor");
    tree.preset ("Bass/note.txt");
    tree.preset ("Bass/ok.vantor");

    const auto holder = scanned (tree.root);
    EXPECT_EQ (rowsOf (holder), (Rows { "Bass/ok#0" }));
    EXPECT_EQ (holder.folders.size(), 1);
}

TEST (PresetScan, SkipsFilesThatAreNoPresetsAndKeepsRowIdsConsecutive)
{
    PresetTree tree;
    tree.preset ("Bass/a.vantor");
    tree.raw ("Bass/b empty.vantor", {});
    tree.raw ("Bass/c text.vantor", "just some words");
    tree.raw ("Bass/d cut.vantor", "<VANTOR preset_cate=\"100002\"><child a=\"1\"/>");
    tree.raw ("Bass/e foreign.vantor", "<OTHER preset_cate=\"100002\"/>");
    tree.root.getChildFile ("Bass/f binary.vantor").replaceWithData ("\x00\xff\xfe<VANTOR\x01\x80", 12);
    tree.preset ("Bass/g.vantor");

    EXPECT_EQ (rowsOf (scanned (tree.root)), (Rows { "Bass/a#0", "Bass/g#1" }));
}

TEST (PresetScan, ReadsTheRootAttributesWithTheirDefaults)
{
    PresetTree tree;
    tree.preset ("F/bare.vantor");
    tree.preset ("F/full.vantor", { { "preset_cate", "100009" }, { "preset_author", "Ann" }, { "preset_rating", "400005" } });
    tree.preset ("F/words.vantor", { { "preset_cate", "pads" }, { "preset_rating", "x" } });

    const auto holder = scanned (tree.root);
    ASSERT_EQ (holder.rows.size(), 3u);

    struct Expected { const char* name; int category; const char* author; int rating; };
    const Expected expected[] = { { "bare", 100000, "", 400003 }, { "full", 100009, "Ann", 400005 }, { "words", 0, "", 0 } };

    for (size_t i = 0; i < holder.rows.size(); ++i)
    {
        const auto& row = holder.rows[i];
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (row.name, expected[i].name);
        EXPECT_EQ (row.category, expected[i].category);
        EXPECT_EQ (row.author, expected[i].author);
        EXPECT_EQ (row.rating, expected[i].rating);
        EXPECT_EQ (row.file, tree.root.getChildFile ("F/" + row.name + ".vantor"));
    }
}

TEST (PresetScan, EmptyOrMissingRootGivesNoRows)
{
    PresetTree tree;
    tree.preset ("only in root.vantor");

    for (const auto& root : { tree.root, tree.root.getChildFile ("missing"), juce::File() })
    {
        ZuPresetDataBaseData holder;
        holder.rows.resize (2);
        holder.folders.add (tree.root);
        ZuPresetScan::scan (root, holder);
        EXPECT_TRUE (holder.rows.empty());
        EXPECT_TRUE (holder.folders.isEmpty());
    }
}

TEST (PresetScan, RowsOfTheSameNameKeepTheirOwnFiles)
{
    PresetTree tree;
    const auto factory = tree.preset ("Factory/Bass/Same.vantor", { { "preset_author", "F" } });
    const auto user = tree.preset ("User/Bass/Same.vantor", { { "preset_author", "U" } });

    const auto holder = scanned (tree.root);
    ASSERT_EQ (holder.rows.size(), 2u);
    EXPECT_EQ (holder.rows[0].file, factory);
    EXPECT_EQ (holder.rows[1].file, user);
    EXPECT_EQ (holder.rows[1].folder, "Bass");
}

TEST (PresetScan, EndsOnSymbolicLinkCyclesAndFollowsOtherLinks)
{
    PresetTree tree;
    PresetTree elsewhere;
    tree.preset ("A/p.vantor");
    elsewhere.preset ("Ext/q.vantor");

    const auto link = [] (const juce::File& target, const juce::File& linkFile)
    { return target.createSymbolicLink (linkFile, true); };
    ASSERT_TRUE (link (tree.folder ("A"), tree.root.getChildFile ("A/self")));
    ASSERT_TRUE (link (tree.root, tree.root.getChildFile ("A/up")));
    ASSERT_TRUE (link (elsewhere.root.getChildFile ("Ext"), tree.root.getChildFile ("Linked")));
    // Outside folder linking back into the library: entered once through Linked, not again.
    ASSERT_TRUE (link (tree.root.getChildFile ("Linked"), elsewhere.root.getChildFile ("Ext/back")));

    const auto holder = scanned (tree.root);
    EXPECT_EQ (rowsOf (holder), (Rows { "A/p#0", "Linked/q#1" }));
}

TEST (PresetScan, ListsPresetsTheProcessorWrites)
{
    PresetTree tree;
    auto processor = std::make_unique<VantorAudioProcessor>();
    auto state = processor->getXmlStateForSaveingPreset();
    state.setAttribute ("preset_author", "Someone");
    state.setAttribute ("preset_cate", 100006);
    state.setAttribute ("preset_rating", 400002);
    ASSERT_TRUE (state.writeTo (tree.folder ("Leads").getChildFile ("Saved.vantor")));

    const auto holder = scanned (tree.root);
    ASSERT_EQ (holder.rows.size(), 1u);
    EXPECT_EQ (holder.rows[0].author, "Someone");
    EXPECT_EQ (holder.rows[0].category, 100006);
    EXPECT_EQ (holder.rows[0].rating, 400002);
}

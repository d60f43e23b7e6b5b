#include "gui/browser/ZuPresetBrowserModel.h"
#include "gui/browser/PresetTreeFixture.h"
#include "MessageLoopUntil.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace
{
using Names = std::vector<std::string>;

/** A rescan as the browser makes it, waited for: it runs on a thread of its own. */
void scanNow (ZuPresetBrowserModel& model, const juce::File& root)
{
    model.rescan (root);
    ASSERT_TRUE (vantor::test::pumpUntil ([&model] { return ! model.isScanning(); }));
}

juce::SparseSet<int> rows (std::initializer_list<int> list)
{
    juce::SparseSet<int> s;
    for (const int r : list)
        s.addRange ({ r, r + 1 });
    return s;
}

std::vector<int> rowsOf (const juce::SparseSet<int>& s)
{
    std::vector<int> out;
    for (int i = 0; i < s.size(); ++i)
        out.push_back (s[i]);
    return out;
}

/** The library most filter tests share: three folders, four categories, two named authors
    and every kind of rating code. */
struct Library
{
    Library()
    {
        tree.preset ("Bass/Arp One.vantor", { { "preset_cate", "100001" }, { "preset_author", "Ann" }, { "preset_rating", "400001" } });
        tree.preset ("Bass/pad b.vantor", { { "preset_cate", "100009" }, { "preset_rating", "400002" } });
        tree.preset ("Leads/Lead Arp.vantor", { { "preset_cate", "100001" }, { "preset_author", "Bob" } });
        tree.preset ("Leads/Lead Pad.vantor", { { "preset_cate", "100009" }, { "preset_rating", "400000" } });
        tree.preset ("Pads/Soft.vantor", { { "preset_cate", "100009" }, { "preset_rating", "0" } });
        // A category code that looks like the Folder list's row 1 tag.
        tree.preset ("Pads/Wide.vantor", { { "preset_cate", "200001" }, { "preset_rating", "400007" } });
        scanNow (model, tree.root);
    }

    /** A click that leaves the list with `selection`, the last of it picked last. */
    Names pick (int kind, std::initializer_list<int> selection)
    {
        model.filterRowClicked (kind, rows (selection), selection.size() > 0 ? *(selection.end() - 1) : -1);
        return shown();
    }

    Names shown()
    {
        Names out;
        for (const auto& [name, id] : model.getListModel (ZuListBoxModel::presetList).presetRows)
            out.push_back (name.toStdString());
        return out;
    }

    PresetTree tree;
    juce::ValueTree info { "PresetInfo" };
    ZuPresetDataBaseData holder;
    ZuPresetBrowserModel model { info, holder };
};

Names textsOf (ZuListBoxModel& m)
{
    Names out;
    for (const auto& t : m.itemTexts)
        out.push_back (t.toStdString());
    return out;
}
}

TEST (PresetFilterLists, RowsOfTheFourLists)
{
    Library lib;
    auto& m = lib.model;
    EXPECT_EQ (textsOf (m.getListModel (0)), (Names { "All", "Bass", "Leads", "Pads" }));
    EXPECT_EQ (textsOf (m.getListModel (1)), (Names { "All", "Arp", "Bass", "Brass", "Drums", "Guitars", "Leads", "Mallets",
                                                      "Keys/Organs", "Pads", "Rhythmic", "SFX", "Soundscapes", "Strings",
                                                      "Synths", "Vocals", "Winds" }));
    // Presets without an author share the empty text, which sorts right after "All".
    EXPECT_EQ (textsOf (m.getListModel (2)), (Names { "All", "", "Ann", "Bob" }));
    EXPECT_EQ (textsOf (m.getListModel (3)), (Names { "All", "5 Star", "4 Star", "3 Star", "2 Star", "1 Star", "0 Star" }));

    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ (rowsOf (m.getSelection (kind)), std::vector<int> { 0 }) << "kind " << kind;
    EXPECT_EQ (lib.shown(), (Names { "Arp One", "Lead Arp", "Lead Pad", "pad b", "Soft", "Wide" }));
}

TEST (PresetFilterLists, FolderTextsAreDistinctCaseSensitiveAndNeverMergeWithAll)
{
    PresetTree tree;
    tree.preset ("All/in all.vantor");
    tree.preset ("Factory/bass/lower.vantor");
    tree.preset ("User/Bass/upper.vantor");
    tree.preset ("Factory/Bass/upper two.vantor");

    juce::ValueTree info ("PresetInfo");
    ZuPresetDataBaseData holder;
    ZuPresetBrowserModel model (info, holder);
    scanNow (model, tree.root);

    EXPECT_EQ (textsOf (model.getListModel (0)), (Names { "All", "All", "Bass", "bass" }));
    ASSERT_EQ (holder.folderTable.size(), 4u);
    EXPECT_EQ (holder.folderTable[3].second, 200003);

    model.filterRowClicked (0, rows ({ 1 }), 1);
    ASSERT_EQ (model.getListModel (4).presetRows.size(), 1u);
    EXPECT_EQ (std::get<0> (model.getListModel (4).presetRows[0]), "in all");

    model.filterRowClicked (0, rows ({ 2 }), 2);
    EXPECT_EQ (model.getListModel (4).presetRows.size(), 2u);
}

TEST (PresetFilterLists, ListsCombineWithAndRowsOfOneListWithOr)
{
    Library lib;
    EXPECT_EQ (lib.pick (0, { 1, 2 }), (Names { "Arp One", "Lead Arp", "Lead Pad", "pad b" }));
    EXPECT_EQ (lib.pick (1, { 1 }), (Names { "Arp One", "Lead Arp" }));
    EXPECT_EQ (lib.pick (1, { 1, 9 }), (Names { "Arp One", "Lead Arp", "Lead Pad", "pad b" }));
    EXPECT_EQ (lib.pick (2, { 2, 3 }), (Names { "Arp One", "Lead Arp" }));
    EXPECT_EQ (lib.pick (3, { 6 }), Names {});
    EXPECT_EQ (lib.pick (0, { 0 }), Names {});
    EXPECT_EQ (lib.pick (3, { 0 }), (Names { "Arp One", "Lead Arp" }));
}

TEST (PresetFilterLists, RatingsAtOrBelow400000CountAsThreeStars)
{
    struct Case { std::initializer_list<int> ratingRows; Names expected; };
    const Case cases[] = {
        { { 1, 2 }, { "Arp One", "pad b" } },
        { { 3 }, { "Lead Arp", "Lead Pad", "Soft" } }, // missing, 400000 and 0
        { { 4, 5, 6 }, {} },
        { { 0 }, { "Arp One", "Lead Arp", "Lead Pad", "pad b", "Soft", "Wide" } }, // 400007 only under "All"
    };

    Library lib;
    for (const auto& c : cases)
        EXPECT_EQ (lib.pick (3, c.ratingRows), c.expected);
}

TEST (PresetFilterLists, TagsAreComparedOnlyWithinTheirOwnList)
{
    Library lib;
    // "Wide" carries the category code 200001, the tag of Folder row 1; it stays out of "Bass".
    EXPECT_EQ (lib.pick (0, { 1 }), (Names { "Arp One", "pad b" }));
    EXPECT_EQ (lib.pick (0, { 0 }).size(), 6u);
    EXPECT_EQ (lib.pick (2, { 1 }), (Names { "Lead Pad", "pad b", "Soft", "Wide" }));
}

TEST (PresetFilterLists, PresetListSortsByNameIgnoringCase)
{
    PresetTree tree;
    for (const auto* name : { "b", "A", "a", "B", "c0" })
        tree.preset (juce::String ("F/") + name + ".vantor");

    juce::ValueTree info ("PresetInfo");
    ZuPresetDataBaseData holder;
    ZuPresetBrowserModel model (info, holder);
    scanNow (model, tree.root);

    Names lower;
    for (const auto& [name, id] : model.getListModel (4).presetRows)
        lower.push_back (name.toLowerCase().toStdString());
    EXPECT_EQ (lower, (Names { "a", "a", "b", "b", "c0" }));
}

// A real multiple-selection list applies the framework's click and key rules first; the model
// then applies the "All" rule and the list shows what the model returns.
TEST (PresetFilterLists, AllRuleAfterTheFrameworksClicksAndKeys)
{
    enum How { click, commandClick, shiftClick, key };
    struct Step { How how; int arg; };
    struct Case { const char* what; std::vector<Step> steps; std::vector<int> expected; };

    const Case cases[] = {
        { "click on All", { { click, 3 }, { commandClick, 5 }, { click, 0 } }, { 0 } },
        { "click on row k", { { click, 4 } }, { 4 } },
        { "command-click while All is selected", { { commandClick, 4 } }, { 4 } },
        { "command-click while rows are selected", { { click, 2 }, { commandClick, 4 } }, { 2, 4 } },
        { "command-click on All while rows are selected", { { click, 2 }, { commandClick, 4 }, { commandClick, 0 } }, { 0 } },
        { "command-click deselecting the only row", { { click, 3 }, { commandClick, 3 } }, { 0 } },
        { "shift-click while All is the last row", { { shiftClick, 4 } }, { 1, 2, 3, 4 } },
        { "Down key while All is selected", { { key, juce::KeyPress::downKey } }, { 1 } },
        { "Up key while row 1 alone is selected", { { click, 1 }, { key, juce::KeyPress::upKey } }, { 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::ValueTree info ("PresetInfo");
        ZuPresetDataBaseData holder;
        ZuPresetBrowserModel model (info, holder);

        constexpr int kind = ZuListBoxModel::categoryList;
        juce::ListBox list ("Category", &model.getListModel (kind));
        list.setMultipleSelectionEnabled (true);
        list.updateContent();
        list.setSelectedRows (model.getSelection (kind), juce::dontSendNotification);

        for (const auto& step : c.steps)
        {
            if (step.how == key)
            {
                list.keyPressed (juce::KeyPress (step.arg));
            }
            else
            {
                const auto mods = step.how == commandClick ? juce::ModifierKeys::commandModifier
                                : step.how == shiftClick   ? juce::ModifierKeys::shiftModifier
                                                           : 0;
                list.selectRowsBasedOnModifierKeys (step.arg, juce::ModifierKeys (mods), list.isRowSelected (step.arg));
            }

            list.setSelectedRows (model.filterRowClicked (kind, list.getSelectedRows(), list.getLastRowSelected()),
                                  juce::dontSendNotification);
        }

        EXPECT_EQ (rowsOf (list.getSelectedRows()), c.expected);
        EXPECT_EQ (rowsOf (model.getSelection (kind)), c.expected);
        EXPECT_EQ (rowsOf (holder.getSelectedRows (kind)), c.expected);
    }
}

TEST (PresetFilterLists, RescanKeepsSelectionsByRowNumber)
{
    Library lib;
    EXPECT_EQ (lib.pick (0, { 3 }), (Names { "Soft", "Wide" }));

    // A folder sorting before the selected one moves the selection's meaning by one row.
    lib.tree.preset ("Keys/Key.vantor");
    scanNow (lib.model, lib.tree.root);
    EXPECT_EQ (textsOf (lib.model.getListModel (0)), (Names { "All", "Bass", "Keys", "Leads", "Pads" }));
    EXPECT_EQ (lib.shown(), (Names { "Lead Arp", "Lead Pad" }));

    // A selection whose rows are all gone leaves the list without selection, narrowing nothing;
    // the holder keeps what the user picked.
    lib.pick (0, { 4 });
    for (const auto* gone : { "Keys", "Leads", "Pads" })
        lib.tree.root.getChildFile (gone).deleteRecursively();
    scanNow (lib.model, lib.tree.root);
    EXPECT_TRUE (lib.model.getSelection (0).isEmpty());
    EXPECT_EQ (lib.shown(), (Names { "Arp One", "pad b" }));
    EXPECT_EQ (rowsOf (lib.holder.getSelectedRows (0)), std::vector<int> { 4 });
}

TEST (PresetFilterLists, NewBrowserRestoresFromTheHolderWithoutScanning)
{
    Library lib;
    lib.pick (0, { 2 });
    lib.pick (1, { 1 });

    // Files that appear while the editor is closed show up only after a rescan.
    lib.tree.preset ("Leads/Later.vantor", { { "preset_cate", "100001" } });

    ZuPresetBrowserModel reopened (lib.info, lib.holder);
    EXPECT_FALSE (reopened.restoreOrScan (lib.tree.root));
    EXPECT_EQ (rowsOf (reopened.getSelection (0)), std::vector<int> { 2 });
    EXPECT_EQ (rowsOf (reopened.getSelection (1)), std::vector<int> { 1 });
    ASSERT_EQ (reopened.getListModel (4).presetRows.size(), 1u);
    EXPECT_EQ (std::get<0> (reopened.getListModel (4).presetRows[0]), "Lead Arp");

    scanNow (reopened, lib.tree.root);
    EXPECT_EQ (reopened.getListModel (4).presetRows.size(), 2u);

    // A holder without rows (nothing found last time) is scanned again.
    ZuPresetDataBaseData empty;
    ZuPresetBrowserModel fresh (lib.info, empty);
    EXPECT_TRUE (fresh.restoreOrScan (lib.tree.root));
    EXPECT_TRUE (vantor::test::pumpUntil ([&fresh] { return ! fresh.isScanning(); }));
    EXPECT_EQ (empty.rows.size(), 7u);
}

TEST (PresetFilterLists, CurrentPresetRowAndTheRowsOwnMetadata)
{
    Library lib;
    lib.tree.preset ("Pads/Arp One.vantor", { { "preset_author", "Pads copy" } });
    scanNow (lib.model, lib.tree.root);

    EXPECT_EQ (lib.model.getCurrentPresetRow(), -1); // no "preset_name" yet

    // Each row keeps its own file, so the copy in Pads is told apart from the one in Bass.
    const auto& presetRows = lib.model.getListModel (4).presetRows;
    ASSERT_EQ (std::get<0> (presetRows[1]), "Arp One");
    const auto copy = lib.model.findRow (std::get<1> (presetRows[1]));
    ASSERT_TRUE (copy.has_value());
    EXPECT_EQ (copy->file, ZuFilePath::of (lib.tree.root.getChildFile ("Pads/Arp One.vantor")));

    struct Recorder : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { order.push_back (id.toString().toStdString()); }
        Names order;
    } recorder;
    lib.info.addListener (&recorder);
    lib.model.writePresetInfo (*copy);
    lib.info.removeListener (&recorder);

    EXPECT_EQ (recorder.order, (Names { "preset_name", "preset_author", "preset_cate", "preset_rating", "preset_folder" }));
    EXPECT_EQ (lib.info["preset_author"].toString(), "Pads copy");
    EXPECT_EQ (lib.info["preset_folder"].toString(), "Pads");
    EXPECT_EQ ((int) lib.info["preset_cate"], 100000);

    // Of two rows with the current name, the first displayed one is the current row, unless the
    // library holds the current file: then that file's own row is, and no namesake stands in.
    EXPECT_EQ (lib.model.getCurrentPresetRow(), 0);
    EXPECT_EQ (lib.model.getCurrentPresetRow (lib.tree.root.getChildFile ("Elsewhere/Arp One.vantor")), 0);
    EXPECT_EQ (lib.model.getCurrentPresetRow (copy->file.toFile()), 1);
    const auto& folders = lib.model.getListModel (0).itemTexts;
    const auto bass = (int) (std::find (folders.begin(), folders.end(), "Bass") - folders.begin());
    ASSERT_EQ (lib.pick (0, { bass }), (Names { "Arp One", "pad b" })) << "the copy in Pads is hidden";
    EXPECT_EQ (lib.model.getCurrentPresetRow (copy->file.toFile()), -1);
    lib.pick (0, { 0 });
    EXPECT_FALSE (lib.model.findRow (999).has_value());

    lib.pick (0, { 3 });
    EXPECT_EQ (lib.model.getCurrentPresetRow(), 0);
    lib.pick (0, { 2 });
    EXPECT_EQ (lib.model.getCurrentPresetRow(), -1);
}

TEST (PresetFilterLists, ASavedPresetIsReadAgainThoughItsSizeAndTimeLookUnchanged)
{
    // Two saves of one size within one tick of the file system's clock: the second one's row
    // must not come from what the first one left in the cache.
    Library lib;
    const auto file = lib.tree.root.getChildFile ("Bass/Arp One.vantor");
    struct stat before {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &before), 0);
    ASSERT_TRUE (file.replaceWithText (file.loadFileAsString().replace ("\"Ann\"", "\"Zoe\"")));
    const timespec sameTimes[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), sameTimes, 0), 0);

    EXPECT_TRUE (lib.model.presetFileSaved (file));
    EXPECT_EQ (textsOf (lib.model.getListModel (ZuListBoxModel::authorList)), (Names { "All", "", "Bob", "Zoe" }));
}

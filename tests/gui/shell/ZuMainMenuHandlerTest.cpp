/*
 * Checks the menus that ZuMainMenuHandler builds, the options they open with, and how a chosen id
 * or an arrow click leads to a preset file. Small helpers flatten a juce::PopupMenu into plain
 * values, so that a whole menu can be compared with an expected list. The preset tests run on real
 * files in a temporary library. Building a preset menu or stepping with the arrows fills the
 * handler's path list, and an id is a position in that list counted from 1, so a lookup depends on
 * the calls made before it.
 */
#include <gtest/gtest.h>
#include "gui/shell/ZuMainMenuHandler.h"

#include <unistd.h>

namespace
{
/** One line of a menu as the user sees it: a separator, an item or a sub-menu. */
struct Line
{
    // The expected lists fill these fields by position, as text, id, separator, subMenu, ticked,
    // so reordering them would silently change what the braces mean.
    juce::String text;
    int id = 0;
    bool separator = false, subMenu = false, ticked = false;

    bool operator== (const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Line's namespace;
// without it a failed comparison would show raw bytes.
void PrintTo (const Line& line, std::ostream* out)
{
    *out << (line.separator ? "----" : line.text.toStdString()) << (line.subMenu ? " >" : "") << " #" << line.id
         << (line.ticked ? " (ticked)" : "");
}

// Walks the top level only; a sub-menu is read by passing the result of subMenuOf. It also checks
// that every line except a separator is enabled.
std::vector<Line> linesOf (const juce::PopupMenu& menu)
{
    std::vector<Line> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back ({ item.text, item.itemID, item.isSeparator, item.subMenu != nullptr, item.isTicked });
        EXPECT_TRUE (item.isSeparator || item.isEnabled) << item.text;
    }
    return lines;
}

// The reference points into the given menu, so that menu must outlive every use of it.
const juce::PopupMenu& subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text && it.getItem().subMenu != nullptr)
            return *it.getItem().subMenu;
    // ADD_FAILURE does not end the function, so the shared empty menu gives callers something
    // valid to read.
    ADD_FAILURE() << "no sub-menu " << text;
    static const juce::PopupMenu none;
    return none;
}

/** Every item (not separators or sub-menus) of the menu and its sub-menus, depth-first:
    (text, id, ticked). */
std::vector<std::tuple<juce::String, int, bool>> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<std::tuple<juce::String, int, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (const auto& item = it.getItem(); item.subMenu == nullptr && ! item.isSeparator)
            items.emplace_back (item.text, item.itemID, item.isTicked);
    return items;
}

const Line sep { {}, 0, true };
} // namespace

TEST (ZuMainMenuHandler, PluginMenuHasItsItemsIdsSeparatorsAndSubMenus)
{
    ZuMainMenuHandler handler;
    const auto menu = handler.getMyPluginPopupMenu (4);

    // Lines that open a sub-menu carry id 0, as nothing can be chosen there; 0 is also what JUCE
    // returns for a dismissed menu, so a real choice needs another number.
    const std::vector<Line> expected {
        { "Initialize All Param Values", 100000003 }, sep,
        { "Set Preset Folder Location", 100000006 }, { "Open Preset Folder", 100000007 }, sep,
        { "Color Mode", 0, false, true }, sep,
        { "Resize", 0, false, true }, sep,
        { "Reset Window Size", 100000014 }, sep,
        { "Visit Vornik", 100000008 }, { "Go to Manual Page", 100000009 }, { "Bug Report", 100000010 }, sep,
        { "About", 100000013 }
    };
    EXPECT_EQ (linesOf (menu), expected);

    const char* schemes[] { "Default", "Dark & Blue", "Dark & GreenYellow", "Dark & Purple", "Retro", "Brown",
                            "Grey", "Light & Green", "Light & Pink", "DarkBlue", "DarkBlue2", "DarkRed",
                            "Green & Purple", "Purple", "Deep Green", "Pink", "Desert", "Wisteria", "Black" };
    // The 4 given to getMyPluginPopupMenu is an index from 0, so the fifth name, "Retro", with id
    // 100000039, is the ticked one.
    std::vector<Line> expectedSchemes;
    for (int s = 0; s < 19; ++s)
        expectedSchemes.push_back ({ schemes[s], 100000035 + s, false, false, s == 4 });
    EXPECT_EQ (linesOf (subMenuOf (menu, "Color Mode")), expectedSchemes);

    // The sixteen steps go from 50% to 200% and take ids 100000019 to 100000034. The next number
    // already belongs to the first scheme, so the range has no room for another step. No width was
    // given, so none is ticked.
    std::vector<Line> expectedSizes;
    for (int step = 0; step < 16; ++step)
        expectedSizes.push_back ({ juce::String (50 + 10 * step) + "%", 100000019 + step });
    EXPECT_EQ (linesOf (subMenuOf (menu, "Resize")), expectedSizes);
}

TEST (ZuMainMenuHandler, OnlyTheCurrentSchemeIsTicked)
{
    ZuMainMenuHandler handler;
    for (int scheme : { 0, 18 })
    {
        // linesOf copies the lines within the same expression, so nothing keeps a reference into a
        // menu that may be gone by the next statement.
        const auto lines = linesOf (subMenuOf (handler.getMyPluginPopupMenu (scheme), "Color Mode"));
        for (int s = 0; s < 19; ++s)
            EXPECT_EQ (lines[(size_t) s].ticked, s == scheme) << scheme << " " << s;
    }
}

TEST (ZuMainMenuHandler, ResizeTicksTheStepTheWindowHas)
{
    ZuMainMenuHandler handler;
    // Collects all ticked steps as percentages, so a second tick shows up as well as a missing
    // one. Index 5 becomes 50 + 10 * 5 = 100.
    const auto ticked = [&] (int width)
    {
        std::vector<int> steps;
        const auto lines = linesOf (subMenuOf (handler.getMyPluginPopupMenu (0, width), "Resize"));
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].ticked)
                steps.push_back (50 + 10 * (int) i);
        return steps;
    };
    struct Case { int width; std::vector<int> steps; };
    // A step's width is its percentage of 1204 with the fraction cut: 70% is 842.8, so 842, and
    // 130% is 1565.2, so 1565. The match has to be exact: 845 and 1203 lie near a step and tick
    // none.
    const Case cases[] { { 1204, { 100 } }, { 842, { 70 } }, { 602, { 50 } }, { 2408, { 200 } }, { 1565, { 130 } },
                         { 845, {} }, { 1203, {} }, { 0, {} } };
    for (const auto& c : cases)
        EXPECT_EQ (ticked (c.width), c.steps) << c.width;
}

TEST (ZuMainMenuHandler, MenusAreSizedFromTheEditor)
{
    juce::Component button, parent;
    const juce::Rectangle<int> editor (0, 0, 1204, 750);

    const auto plugin = ZuMainMenuHandler::pluginMenuOptions (editor, &button, &parent);
    EXPECT_EQ (plugin.getMinimumWidth(), 276);
    EXPECT_EQ (plugin.getStandardItemHeight(), 26);
    EXPECT_EQ (plugin.getMaximumNumColumns(), 16);
    EXPECT_EQ (plugin.getTargetComponent(), &button);
    EXPECT_EQ (plugin.getParentComponent(), &parent);

    // The preset menu opens as a window of its own, so it may be taller than the editor.
    const auto preset = ZuMainMenuHandler::presetMenuOptions (editor, &button);
    EXPECT_EQ (preset.getMinimumWidth(), 36);
    EXPECT_EQ (preset.getStandardItemHeight(), 18);
    EXPECT_EQ (preset.getMaximumNumColumns(), 8);
    EXPECT_EQ (preset.getMinimumNumColumns(), 1);
    EXPECT_EQ (preset.getParentComponent(), nullptr);

    // An editor of half the size halves the width from 276 to 138 and the item height from 26 to
    // 13.
    const auto half = ZuMainMenuHandler::pluginMenuOptions ({ 0, 0, 602, 375 }, &button, &parent);
    EXPECT_EQ (half.getMinimumWidth(), 138);
    EXPECT_EQ (half.getStandardItemHeight(), 13);
}

//==============================================================================
/** A preset library in a temporary folder:
      root/Root.vantor              (not listed)
      root/A/a1.vantor, a2.vantor
      root/A/Deep/d1.vantor         (a nested folder's files come first)
      root/B/b1.vantor, b2.vantor, notes.txt
      root/.hidden/h.vantor, root/B/.h2.vantor   (never listed) */
struct PresetMenuTree : ::testing::Test
{
    juce::TemporaryFile folder;
    juce::File root;
    ZuMainMenuHandler handler;

    void SetUp() override
    {
        root = folder.getFile();
        // create() also makes the missing parent folders. A failed ASSERT here keeps the test body
        // from running on half a library.
        for (const char* name : { "Root.vantor", "A/a1.vantor", "A/a2.vantor", "A/Deep/d1.vantor", "B/b1.vantor",
                                  "B/b2.vantor", "B/notes.txt", ".hidden/h.vantor", "B/.h2.vantor" })
            ASSERT_TRUE (root.getChildFile (name).create().wasOk());
    }

    // JUCE removes links without following them by default, so the loop and the links to other
    // folders that some tests add do not lead the deletion astray.
    void TearDown() override { root.deleteRecursively(); }

    ZuFilePath path (const char* name) const { return ZuFilePath::of (root.getChildFile (name)); }
    juce::String rootPath() const { return root.getFullPathName(); }
};

TEST_F (PresetMenuTree, MenuListsSubFoldersDepthFirstAndHidesRootAndHiddenFiles)
{
    const auto menu = handler.getMyPresetPopupMenu (rootPath(), path ("B/b1.vantor"));

    EXPECT_EQ (linesOf (menu), (std::vector<Line> { { "A", 0, false, true }, { "B", 0, false, true } }));
    EXPECT_EQ (linesOf (subMenuOf (menu, "A")),
               (std::vector<Line> { { "Deep", 0, false, true }, { "a1", 2 }, { "a2", 3 } }));

    using Item = std::tuple<juce::String, int, bool>;
    // Ids follow the depth-first order across all sub-menus: Deep comes before A's own files, so
    // d1 takes 1, a1 starts at 2 and B goes on at 4. The tick is on b1, the current path passed
    // in.
    EXPECT_EQ (itemsOf (menu), (std::vector<Item> { { "d1", 1, false }, { "a1", 2, false }, { "a2", 3, false },
                                                    { "b1", 4, true }, { "b2", 5, false } }));
    EXPECT_TRUE (handler.getPresetPaths() == (std::vector<ZuFilePath> { path ("A/Deep/d1.vantor"), path ("A/a1.vantor"),
                                                                       path ("A/a2.vantor"), path ("B/b1.vantor"),
                                                                       path ("B/b2.vantor") }));
}

TEST_F (PresetMenuTree, AtMostOneItemIsTickedAndAnUnlistedCurrentTicksNone)
{
    // A file in a folder that a link also leads to is one item, whichever name is current.
    ASSERT_TRUE (root.getChildFile ("B").createSymbolicLink (root.getChildFile ("C"), false));

    auto ticks = [] (const juce::PopupMenu& m)
    {
        int n = 0;
        for (const auto& item : itemsOf (m))
            n += std::get<2> (item) ? 1 : 0;
        return n;
    };

    EXPECT_EQ (ticks (handler.getMyPresetPopupMenu (rootPath(), path ("B/b2.vantor"))), 1);
    EXPECT_EQ (ticks (handler.getMyPresetPopupMenu (rootPath(), path ("Root.vantor"))), 0);
    EXPECT_EQ (ticks (handler.getMyPresetPopupMenu (rootPath(), path ("B/B2.vantor"))), 0);   // case counts
}

TEST_F (PresetMenuTree, AFolderLinkBackUpTheTreeIsNotFollowedForever)
{
    // Following Loop would go A/Deep/Loop/Deep/Loop without end. Five paths are left, the same as
    // without the link.
    ASSERT_TRUE (root.getChildFile ("A").createSymbolicLink (root.getChildFile ("A/Deep/Loop"), false));
    handler.getMyPresetPopupMenu (rootPath(), {});
    EXPECT_EQ (handler.getPresetPaths().size(), 5u);
}

// Each real folder is listed once, at its own place, however many links lead to it; a folder
// outside the library that links lead to is listed once, under the first link in byte order.
TEST_F (PresetMenuTree, AFolderReachedThroughSeveralLinksIsListedOnce)
{
    juce::TemporaryFile outsideFolder;
    const auto outside = outsideFolder.getFile();
    ASSERT_TRUE (outside.getChildFile ("o1.vantor").create().wasOk());
    // A/toB is met before B in the walk, yet B's files have to stay under B with ids 4 and 5. C
    // and L2 lead to folders listed elsewhere, so they add no line.
    for (const auto& [target, link] : { std::pair { root.getChildFile ("B"), "A/toB" }, { root.getChildFile ("B"), "C" },
                                        { outside, "L1" }, { outside, "L2" } })
        ASSERT_TRUE (target.createSymbolicLink (root.getChildFile (link), false)) << link;

    const auto menu = handler.getMyPresetPopupMenu (rootPath(), {});
    EXPECT_EQ (linesOf (menu), (std::vector<Line> { { "A", 0, false, true }, { "B", 0, false, true }, { "L1", 0, false, true } }));
    EXPECT_EQ (linesOf (subMenuOf (menu, "A")), (std::vector<Line> { { "Deep", 0, false, true }, { "a1", 2 }, { "a2", 3 } }));
    EXPECT_TRUE (handler.getPresetPaths() == (std::vector<ZuFilePath> { path ("A/Deep/d1.vantor"), path ("A/a1.vantor"),
                                                                       path ("A/a2.vantor"), path ("B/b1.vantor"),
                                                                       path ("B/b2.vantor"), path ("L1/o1.vantor") }));
    // This folder lies outside root, so TearDown does not reach it.
    outside.deleteRecursively();
}

TEST_F (PresetMenuTree, ArrowsWalkTheMenuOrderAndWrap)
{
    struct Case { const char* current; bool next; int id; };
    // The result is the id of the neighbour, not its index: from d1, id 1, next gives 2 and
    // previous wraps to 5. Without a listed current file, next starts at the first id and previous
    // at the last.
    const Case cases[] {
        { "A/Deep/d1.vantor", true, 2 },  { "A/a2.vantor", true, 4 },    { "B/b2.vantor", true, 1 },
        { "A/Deep/d1.vantor", false, 5 }, { "B/b1.vantor", false, 3 },
        { "", true, 1 },                  { "", false, 5 },
        { "Root.vantor", true, 1 },       { "Root.vantor", false, 5 },   // not listed
    };
    for (const auto& c : cases)
        EXPECT_EQ (handler.presetSelectArrow (c.next, *c.current ? path (c.current) : ZuFilePath(), rootPath()), c.id)
            << c.current << (c.next ? " next" : " previous");
}

TEST_F (PresetMenuTree, ArrowsInAnEmptyOrMissingLibrary)
{
    const auto missing = root.getChildFile ("nothing").getFullPathName();
    EXPECT_EQ (handler.presetSelectArrow (true, path ("A/a1.vantor"), missing), 0);
    EXPECT_EQ (handler.presetSelectArrow (false, path ("A/a1.vantor"), missing), 0);
    EXPECT_EQ (handler.presetSelectArrow (true, {}, missing), 1);     // the editor finds no file for it
    ZuFilePath kept ("kept");
    EXPECT_EQ (handler.getFileForLoadingPreset (1, kept, missing), juce::File());
    EXPECT_EQ (kept.getBytes(), "kept");
}

TEST_F (PresetMenuTree, IdsGiveTheirFileAndStaleIdsGiveNone)
{
    handler.getMyPresetPopupMenu (rootPath(), {});

    ZuFilePath chosen;
    EXPECT_EQ (handler.getFileForLoadingPreset (4, chosen, rootPath()), root.getChildFile ("B/b1.vantor"));
    EXPECT_EQ (chosen.getBytes(), path ("B/b1.vantor").getBytes());

    // Both sides of the valid range 1 to 5, near and far. The list is filled here, so 6 is
    // rejected, while after an empty scan the same id names a root file.
    for (int stale : { 0, -1, 6, 1000 })
    {
        ZuFilePath untouched ("x");
        EXPECT_EQ (handler.getFileForLoadingPreset (stale, untouched, rootPath()), juce::File()) << stale;
        EXPECT_EQ (untouched.getBytes(), "x");
    }

    // A listed file deleted after the menu was built.
    ASSERT_TRUE (root.getChildFile ("A/a1.vantor").deleteFile());
    // Id 2 is still in range, so the lookup has to notice that the file itself is gone.
    ZuFilePath untouched ("x");
    EXPECT_EQ (handler.getFileForLoadingPreset (2, untouched, rootPath()), juce::File());
    EXPECT_EQ (untouched.getBytes(), "x");
}

TEST (ZuMainMenuHandler, BeforeAnyMenuIsBuiltNoIdGivesAFile)
{
    ZuMainMenuHandler handler;
    ZuFilePath path;
    EXPECT_EQ (handler.getFileForLoadingPreset (1, path, "/"), juce::File());
    EXPECT_EQ (handler.getFileForLoadingPreset (1000, path, "/"), juce::File());
    EXPECT_TRUE (path.isEmpty());
}

TEST (ZuMainMenuHandler, OpeningWithoutParentOrRootShowsNothing)
{
    ZuMainMenuHandler handler;
    juce::Component button;
    handler.openMyPluginMenu ({ 0, 0, 1204, 750 }, &button, 0, nullptr);
    handler.openMyPresetMenu ({ 0, 0, 1204, 750 }, &button, {}, {}, &button);
    // dismissAllActiveMenus returns whether any menu was open, so false shows that neither call
    // opened one.
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false);
}

TEST_F (PresetMenuTree, AnIdKeptFromBeforeIsLookedUpWithTheRootFilesLast)
{
    // An empty list (the last scan found nothing) is filled again for the lookup; the files
    // in sub-folders keep their menu ids and the root's own files follow them.
    handler.presetSelectArrow (true, {}, root.getChildFile ("nothing").getFullPathName());
    ASSERT_TRUE (handler.getPresetPaths().empty());

    ZuFilePath chosen;
    // The five files in sub-folders keep ids 1 to 5, so the root's single file gets 6. The second
    // lookup finds the list filled and still gets the menu's id 1.
    EXPECT_EQ (handler.getFileForLoadingPreset (6, chosen, rootPath()), root.getChildFile ("Root.vantor"));
    EXPECT_EQ (handler.getFileForLoadingPreset (1, chosen, rootPath()), root.getChildFile ("A/Deep/d1.vantor"));
}

// Preset names as the file system holds them: bytes that are no UTF-8, a line break, a name
// of 250 bytes, a leading dash, only spaces. The lists show them as text; every file operation
// reaches the file by its bytes and no other file. tests/gui/CMakeLists.txt also runs these
// tests under valgrind, which sees any read of the framework's text walkers past a name.

#include "gui/browser/PresetTreeFixture.h"
#include "gui/browser/ZuDesktopTrash.h"
#include "gui/browser/ZuListBoxModel.h"
#include "gui/browser/ZuPresetBrowserModel.h"
#include "gui/browser/ZuPresetScan.h"
#include "gui/shell/ZuMainMenuHandler.h"
#include "model/ZuFilePath.h"
#include "model/ZuTextGuard.h"
#include "plugin/PresetFileIO.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>

namespace
{
// Puts awkward byte strings on disk as preset file names, runs the scan, the browser lists, load,
// save, trash and the preset menu over them, and compares the outcomes by bytes. The library
// struct writes one preset per row of the name table, with the row's description as its author, so
// a read shows which file was reached. Folder snapshots taken around an operation reveal changes
// to other files. Expected text uses the constant below, the UTF-8 form of U+FFFD, once per
// undecodable byte.
const std::string replacement = "\xef\xbf\xbd";

struct OddName
{
    const char* what;
    std::string bytes;   // the file name without ".vantor"
    std::string shown;   // what the Preset list shows (UTF-8)
};

const std::vector<OddName>& oddNames()
{
    // The long name has 243 letters because ".vantor" adds 7 to make 250. A hex escape swallows
    // the hex digits after it, so an escaped byte followed by a letter from a to f needs a split
    // literal.
    static const std::vector<OddName> names {
        { "Latin-1 bytes", "latin1-\xe9\xff", "latin1-" + replacement + replacement },
        { "a sequence cut short", "cut \xf0\x9f\x8e", "cut " + replacement + replacement + replacement },
        { "an overlong form", "over\xc1\x81long", "over" + replacement + replacement + "long" },
        { "a line break", "line\nbreak", "line\nbreak" },
        { "250 bytes", std::string (243, 'n'), std::string (243, 'n') },
        { "a leading dash", "-rf", "-rf" },
        { "only spaces", "   ", "   " },
    };
    return names;
}

/** Every file below a folder, by its path's bytes below it, with its content. */
std::map<std::string, std::string> snapshot (const std::string& folder, const std::string& below = {})
{
    std::map<std::string, std::string> files;
    // A folder that cannot be opened gives an empty map and no error. The POSIX calls hand over
    // names as raw bytes, with no text decoding before the map key.
    if (DIR* dir = ::opendir (folder.c_str()))
    {
        while (const auto* entry = ::readdir (dir))
        {
            const std::string name (entry->d_name);
            // These entries name the folder itself and its parent; following them would recurse
            // without end.
            if (name == "." || name == "..")
                continue;
            const auto path = folder + "/" + name;
            if (entry->d_type == DT_DIR)
            {
                // The prefix grows with each level and gives keys such as "Bank/Pad.vantor", so
                // entries from different folders cannot collide in the merge.
                files.merge (snapshot (path, below + name + "/"));
                continue;
            }
            std::ifstream in (path, std::ios::binary);
            std::stringstream content;
            // For an empty file this sets the fail bit on the string stream; str() still returns
            // an empty string and the file stays in the map.
            content << in.rdbuf();
            files[below + name] = content.str();
        }
        ::closedir (dir);
    }
    return files;
}

// The author goes in unescaped, so a description with a quote, an ampersand or a less-than sign
// would break the XML.
std::string presetText (const juce::String& author)
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANTOR presetName=\"x\" preset_author=\"" + author + "\"></VANTOR>\n").toStdString();
}

/** A library with one bank holding a preset under each odd name, and a bank whose own name is
    no UTF-8. */
struct OddLibrary
{
    OddLibrary()
    {
        bank = ZuFilePath::of (tree.folder ("Bank"));
        for (const auto& n : oddNames())
            write (bank.child (n.bytes + ".vantor"), n.what);
        // The name is joined as bytes and created with mkdir, so the lone 0xE9 reaches the disk
        // without passing through a juce::String.
        oddBank = ZuFilePath::of (tree.root).child ("Caf\xe9");
        ::mkdir (oddBank.c_str(), 0700);
        write (oddBank.child ("Pad.vantor"), "in the odd bank");
    }

    static void write (const ZuFilePath& file, const juce::String& author)
    {
        // The temporary stream closes at the end of the statement, so the content is written out
        // before a scan or load opens the file.
        std::ofstream (file.getBytes(), std::ios::binary) << presetText (author);
    }

    PresetTree tree;
    ZuFilePath bank, oddBank;
};
} // namespace

TEST (PresetNameBytes, ListsEachNameAsTextAndKeepsItsBytes)
{
    juce::ScopedJuceInitialiser_GUI gui;
    OddLibrary lib;
    ZuPresetDataBaseData holder;
    ZuPresetScan::scan (lib.tree.root, holder);
    // Seven odd names in one bank plus the single preset in the odd bank make 8 rows.
    ASSERT_EQ (holder.rows.size(), oddNames().size() + 1);
    EXPECT_EQ (holder.numLeftOut, 0);

    // The lists as a browser builds them: sorted by lowered text, drawn row by row.
    juce::ValueTree info ("PresetInfo");
    ZuPresetBrowserModel model (info, holder);
    model.restoreOrScan (lib.tree.root);
    auto& presetList = model.getListModel (ZuListBoxModel::presetList);
    ASSERT_EQ (presetList.presetRows.size(), holder.rows.size());

    // No pixel is checked. Drawing sends the names through the text code, where the valgrind run
    // would report a read past the end; row 0 is drawn selected, so both row states are painted.
    juce::Image image (juce::Image::ARGB, 400, 20, true);
    juce::Graphics g (image);
    for (int row = 0; row < presetList.getNumRows(); ++row)
        presetList.paintListBoxItem (row, g, 400, 20, row == 0);

    for (const auto& n : oddNames())
    {
        SCOPED_TRACE (n.what);
        const auto file = lib.bank.child (n.bytes + ".vantor");
        // Looked up by path and not by name, since different bytes can be shown as the same text.
        const auto row = std::find_if (holder.rows.begin(), holder.rows.end(), [&] (const auto& r) { return r.file == file; });
        ASSERT_NE (row, holder.rows.end());
        EXPECT_EQ (row->name.toStdString(), n.shown);
        EXPECT_TRUE (vantor::isValidUtf8 (row->name));
        EXPECT_EQ (row->author, n.what);
        EXPECT_EQ (row->folder, "Bank");
        EXPECT_EQ (ZuFilePath::of (row->file.toFile()), file) << "the framework's file keeps the bytes";
    }

    const auto odd = std::find_if (holder.rows.begin(), holder.rows.end(), [&] (const auto& r) { return r.file == lib.oddBank.child ("Pad.vantor"); });
    ASSERT_NE (odd, holder.rows.end());
    EXPECT_EQ (odd->folder.toStdString(), "Caf" + replacement);
}

// Takes each name through load, save and trash in turn. Load and save get their juce::File from
// the scan's row, so a byte lost in that conversion would make them miss the file.
TEST (PresetNameBytes, LoadSaveAndTrashReachTheFileByItsBytesAndNoOther)
{
    juce::ScopedJuceInitialiser_GUI gui;
    OddLibrary lib;
    // A sibling of the library root, so files arriving in the trash do not turn up in the
    // library's snapshots.
    const auto trash = lib.tree.root.getSiblingFile (lib.tree.root.getFileName() + "-trash");
    ZuPresetDataBaseData holder;
    ZuPresetScan::scan (lib.tree.root, holder);

    for (const auto& n : oddNames())
    {
        SCOPED_TRACE (n.what);
        const auto path = lib.bank.child (n.bytes + ".vantor");
        const auto row = std::find_if (holder.rows.begin(), holder.rows.end(), [&] (const auto& r) { return r.file == path; });
        ASSERT_NE (row, holder.rows.end());
        const auto file = row->file.toFile();

        // Load.
        juce::String refusal;
        const auto document = PresetFileIO::read (file, "VANTOR", &refusal);
        ASSERT_NE (document, nullptr) << refusal;
        EXPECT_EQ (document->getStringAttribute ("preset_author"), n.what);

        // Save over it: that file changes, nothing else.
        auto before = snapshot (lib.tree.root.getFullPathName().toStdString());
        document->setAttribute ("preset_author", "saved");
        ASSERT_TRUE (PresetFileIO::replaceFile (*document, file).wasSaved());
        auto after = snapshot (lib.tree.root.getFullPathName().toStdString());
        const auto key = "Bank/" + n.bytes + ".vantor";
        // Checked first, because operator[] on the next line would insert an empty entry for a
        // missing key.
        ASSERT_EQ (after.count (key), 1u);
        EXPECT_NE (after[key].find ("preset_author=\"saved\""), std::string::npos);
        after.erase (key);
        before.erase (key);
        EXPECT_EQ (after, before);

        // Trash: the file leaves under its own bytes, or stays with a reason.
        before = snapshot (lib.tree.root.getFullPathName().toStdString());
        ZuFilePath trashed;
        const auto moved = ZuDesktopTrash (ZuFilePath::of (trash), { "/" }).moveToTrash (path, &trashed);
        after = snapshot (lib.tree.root.getFullPathName().toStdString());
        // Either outcome is accepted, but it must be complete: on success the key leaves the
        // expected map, on failure it stays and the file must still be there unchanged.
        if (moved.wasOk())
        {
            // An entry leaves its record's ".trashinfo" room within 255 bytes: 238 for the stem.
            EXPECT_EQ (trashed.name(), n.bytes.substr (0, 238) + ".vantor");
            EXPECT_TRUE (trashed.toFile().existsAsFile());
            before.erase (key);
        }
        else
        {
            EXPECT_TRUE (moved.getErrorMessage().isNotEmpty());
            EXPECT_TRUE (vantor::isValidUtf8 (moved.getErrorMessage()));
        }
        EXPECT_EQ (after, before);
    }
    trash.deleteRecursively (false);
}

TEST (PresetNameBytes, ThePresetMenuListsShowsAndStepsThroughEachNameByItsBytes)
{
    juce::ScopedJuceInitialiser_GUI gui;
    OddLibrary lib;
    std::vector<ZuFilePath> expected;
    for (const auto& n : oddNames())
        expected.push_back (lib.bank.child (n.bytes + ".vantor"));
    expected.push_back (lib.oddBank.child ("Pad.vantor"));
    std::sort (expected.begin(), expected.end());   // the menu's order: folders, then names, by bytes

    ZuMainMenuHandler handler;
    // Index 2 has a neighbour on both sides, so neither arrow has to wrap. Ids are indices plus
    // one: the current preset is 3, the next 4, the previous 2. In byte order the only-spaces name
    // and the dash come first, which makes index 2 the cut-short sequence and index 3 the Latin-1
    // name.
    const auto& current = expected[2];
    const auto menu = handler.getMyPresetPopupMenu (lib.tree.root.getFullPathName(), current);
    EXPECT_TRUE (handler.getPresetPaths() == expected);

    std::vector<std::pair<std::string, bool>> items;
    // The iterator descends into submenus. Items that hold a submenu are skipped, so what remains
    // should be one item per preset.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().subMenu == nullptr)
            items.emplace_back (it.getItem().text.toStdString(), it.getItem().isTicked);
    ASSERT_EQ (items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (items[i].first, expected[i].stemText().toStdString());
        EXPECT_EQ (items[i].second, i == 2);
    }

    // The arrows and the ids reach each listed file by its bytes.
    EXPECT_EQ (handler.presetSelectArrow (true, current, lib.tree.root.getFullPathName()), 4);
    EXPECT_EQ (handler.presetSelectArrow (false, current, lib.tree.root.getFullPathName()), 2);
    ZuFilePath chosen;
    EXPECT_EQ (ZuFilePath::of (handler.getFileForLoadingPreset (4, chosen, lib.tree.root.getFullPathName())).getBytes(),
               expected[3].getBytes());
    EXPECT_EQ (chosen.getBytes(), expected[3].getBytes());
}

TEST (PresetNameBytes, PathPartsAndTextComeFromTheBytes)
{
    struct Case { std::string path, parent, name, stem, text; };
    // The rows fix the edge cases: the parent of an entry in the root is "/" and not empty, a
    // leading dot starts no extension, and "Lead 1.2.vantor" loses its last suffix alone. Parent,
    // name and stem keep raw bytes; the text column carries the replacements.
    const Case cases[] = {
        { "/lib/Bank/Pad.vantor", "/lib/Bank", "Pad.vantor", "Pad", "/lib/Bank/Pad.vantor" },
        { "/lib/Caf\xe9/x\xe9.vantor", "/lib/Caf\xe9", "x\xe9.vantor", "x\xe9", "/lib/Caf" + replacement + "/x" + replacement + ".vantor" },
        // A lead byte before "/" or "." would make a text walk step over it.
        { "/lib/\xf0/\xe2.b.vantor", "/lib/\xf0", "\xe2.b.vantor", "\xe2.b", "/lib/" + replacement + "/" + replacement + ".b.vantor" },
        { "/.hidden", "/", ".hidden", ".hidden", "/.hidden" },
        { "/lib/Lead 1.2.vantor", "/lib", "Lead 1.2.vantor", "Lead 1.2", "/lib/Lead 1.2.vantor" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const ZuFilePath p (c.path);
        EXPECT_EQ (p.parent().getBytes(), c.parent);
        EXPECT_EQ (p.name(), c.name);
        EXPECT_EQ (p.stem(), c.stem);
        EXPECT_EQ (p.text().toStdString(), c.text);
        EXPECT_EQ (p.parent().child (p.name()), p);
        EXPECT_TRUE (p.isInside (p.parent()));
        EXPECT_EQ (ZuFilePath::of (p.toFile()), p);
    }

    // "/lib/Bank" is a string prefix of "/lib/Banks/a", so a prefix test that ignores the
    // separator would wrongly accept it. The root is a special case because it already ends in its
    // separator.
    EXPECT_FALSE (ZuFilePath ("/lib/Banks/a").isInside (ZuFilePath ("/lib/Bank")));
    EXPECT_FALSE (ZuFilePath ("/lib/Bank").isInside (ZuFilePath ("/lib/Bank")));
    EXPECT_TRUE (ZuFilePath ("/lib/a").isInside (ZuFilePath ("/")));
}

namespace
{
/** The bytes a trash record's "Path=" line names: each %XX is the byte it stands for. */
std::string recordedPath (const std::string& record)
{
    // The leading line break pins the match to a line start, so "Path=" on a record's very first
    // line is not found.
    const auto start = record.find ("\nPath=");
    if (start == std::string::npos)
        return {};
    // 6 is the line break plus "Path=". Without a closing line break find returns npos, the count
    // stays huge and substr stops at the end of the record.
    const auto escaped = record.substr (start + 6, record.find ('\n', start + 6) - start - 6);
    std::string bytes;
    for (size_t i = 0; i < escaped.size(); ++i)
    {
        if (escaped[i] == '%' && i + 2 < escaped.size())
        {
            // "%E9" is read as 233 and cast to the single byte 0xE9. With the loop's own step,
            // adding 2 moves past three characters.
            bytes += (char) std::stoi (escaped.substr (i + 1, 2), nullptr, 16);
            i += 2;
        }
        else
        {
            bytes += escaped[i];
        }
    }
    return bytes;
}

std::string contentOf (const ZuFilePath& file)
{
    std::ifstream in (file.getBytes(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}
} // namespace

TEST (PresetNameBytes, TheTrashTakesEveryNameByItsBytesAndItsRecordGivesThemBack)
{
    // A record is named after its entry with ".trashinfo" (10 bytes) added, so an entry has at
    // most 245 bytes; a longer name is cut between characters, or between bytes where it is no
    // text, never inside a sequence, and keeps its extension.
    const std::string a236 (236, 'a'), c236 (236, 'c');
    struct Case { const char* what; std::string name, entry; };
    // With ".vantor" kept, 245 bytes leave 238 for the stem, so 243 letters become 238. In the
    // last two rows a sequence of 4 or 3 bytes follows 236 letters and straddles byte 238; it is
    // dropped whole and the stem ends at 236. The runs of 'b' are separate strings because a 'b'
    // straight after an escaped byte would join the escape.
    const Case cases[] {
        { "Latin-1 bytes", "latin1-\xe9\xff.vantor", "latin1-\xe9\xff.vantor" },
        { "a sequence cut short before the extension", "cut \xf0\x9f\x8e.vantor", "cut \xf0\x9f\x8e.vantor" },
        { "a sequence cut short at the end", "end \xe2\x82", "end \xe2\x82" },
        { "a line break", "line\nbreak.vantor", "line\nbreak.vantor" },
        { "a leading dash", "-rf.vantor", "-rf.vantor" },
        { "only spaces", "   ", "   " },
        { "250 bytes", std::string (243, 'n') + ".vantor", std::string (238, 'n') + ".vantor" },
        { "255 bytes of Latin-1", std::string (248, '\xe9') + ".vantor", std::string (238, '\xe9') + ".vantor" },
        { "a character across the cut", a236 + "\xf0\x9f\x8e\xb9" + std::string (8, 'b') + ".vantor", a236 + ".vantor" },
        { "a sequence cut short across the cut", c236 + "\xf0\x9f\x8e" + std::string (9, 'b') + ".vantor", c236 + ".vantor" },
    };

    PresetTree tree;
    // A bank from an old archive: its own name ends in a sequence cut short.
    const auto bank = ZuFilePath::of (tree.root).child ("Bank \xf0\x9f");
    ASSERT_EQ (::mkdir (bank.c_str(), 0700), 0);
    std::ofstream (bank.child ("Neighbour.vantor").getBytes()) << "neighbour";
    // Inside the tree, so it is removed with the library; the snapshots in this test cover the
    // bank folder alone.
    const auto home = ZuFilePath::of (tree.root).child ("Trash");
    const ZuDesktopTrash trash (home, { "/" });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = bank.child (c.name);
        std::ofstream (file.getBytes(), std::ios::binary) << c.what;
        auto expected = snapshot (bank.getBytes());
        expected.erase (c.name);

        ZuFilePath trashed;
        const auto moved = trash.moveToTrash (file, &trashed);
        ASSERT_TRUE (moved.wasOk()) << moved.getErrorMessage();
        EXPECT_EQ (trashed, home.child ("files").child (c.entry));
        EXPECT_EQ (contentOf (trashed), c.what);
        EXPECT_EQ (snapshot (bank.getBytes()), expected) << "nothing else in its folder changes";

        // A file manager puts it back where it was, under its own bytes.
        const auto record = contentOf (home.child ("info").child (c.entry + ".trashinfo"));
        EXPECT_EQ (recordedPath (record), file.getBytes()) << record;
        // The cast matters where char is signed: 0xE9 would be negative there and would pass as
        // below 0x80.
        EXPECT_TRUE (std::all_of (record.begin(), record.end(), [] (char ch) { return (unsigned char) ch < 0x80; })) << record;
    }
}

TEST (PresetNameBytes, APathTheTrashCannotTakeIsRefusedWithAReasonAndTouchesNothing)
{
    PresetTree tree;
    const auto bank = ZuFilePath::of (tree.folder ("Bank"));
    // Bait for the zero-byte row: a name cut at the zero would be "a", which exists and could be
    // moved by mistake.
    std::ofstream (bank.child ("a").getBytes()) << "a";
    const auto home = ZuFilePath::of (tree.root).child ("Trash");
    // One snapshot serves the whole table, since no row may change a file. It covers the trash
    // folder too, so a stray record would show.
    const auto before = snapshot (tree.root.getFullPathName().toStdString());

    struct Case { const char* what; std::string path; };
    // The explicit length 10 keeps the zero byte and what follows; from the bare literal the
    // string would stop after "a".
    const Case cases[] {
        { "a zero byte, which would end the name early", bank.child (std::string ("a\0b.vantor", 10)).getBytes() },
        { "no name", bank.getBytes() + "/" },
        { "the folder itself", bank.child (".").getBytes() },
        { "the folder above", bank.child ("..").getBytes() },
        { "a relative path", "Bank/a" },
        { "an empty path", "" },
    };
    for (const auto& c : cases)
    {
        const auto moved = ZuDesktopTrash (home, { "/" }).moveToTrash (ZuFilePath (c.path));
        EXPECT_TRUE (moved.failed()) << c.what;
        EXPECT_TRUE (moved.getErrorMessage().isNotEmpty()) << c.what;
        EXPECT_TRUE (vantor::isValidUtf8 (moved.getErrorMessage())) << c.what;
        EXPECT_EQ (snapshot (tree.root.getFullPathName().toStdString()), before) << c.what;
    }
}

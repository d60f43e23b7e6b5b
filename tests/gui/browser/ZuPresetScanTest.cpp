/*
 * Checks the preset scan against real folder trees on disk: which files become rows, in what order
 * and with which attributes, and which are left out and why. Most tests build a tree, pass its
 * root to scanned() for one scan into a new holder, and compare the strings of rowsOf(). Tests
 * about the cache, the limits or clearing use a holder of their own, because the scan takes its
 * settings from the holder and puts its results there. Where the right answer is whatever a load
 * of the file gives, the test loads the same file and compares, so the scan's reading of a file
 * and the full parse cannot drift apart unnoticed.
 */
#include "gui/browser/ZuPresetScan.h"
#include "plugin/PluginProcessor.h"
#include "plugin/PresetFileIO.h"
#include "model/ZuTextGuard.h"
#include "gui/browser/PresetTreeFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>
#include <sys/stat.h>

namespace
{
// Starts from a new holder on each call, so no earlier scan's rows, cache or changed limits can
// colour the result. The scan has finished when this returns; no message loop is needed.
ZuPresetDataBaseData scanned (const juce::File& root)
{
    ZuPresetDataBaseData holder;
    ZuPresetScan::scan (root, holder);
    return holder;
}

/** "folder/name#id" of every row, in row order. */
std::vector<std::string> rowsOf (const ZuPresetDataBaseData& holder)
{
    // The id is taken from the row, not from its position, so a gap or a repeated id fails the
    // comparison just as a wrong order does.
    std::vector<std::string> out;
    for (const auto& row : holder.rows)
        out.push_back ((row.folder + "/" + row.name + "#" + juce::String (row.rowId)).toStdString());
    return out;
}

using Rows = std::vector<std::string>;
}

// A row's folder is the name of the folder right above the file, not the path from the root:
// Bass/Sub/b.vantor becomes "Sub/b". Only the extension is cut from the name, so "Lead 1.2.vantor"
// keeps its inner dot.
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
    // Bass, Bass/Sub, Leads.old, Vol.2 and Vol.3. The root is not counted, just as its own preset
    // c gives no row.
    EXPECT_EQ (holder.folders.size(), 5);
}

// Capitals come before small letters in code point order, so B/C precedes B/b and folder a comes
// last. Sorting goes by the full path and not by the folder name shown: "Z/z" is row 0 because its
// path starts with A.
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
    // Relative paths keep the expected text independent of where the tree was created.
    for (const auto& f : holder.folders)
        names.add (f.toFile().getRelativePathFrom (tree.root));
    EXPECT_EQ (names.joinIntoString (","), "A,A/Z,B,Empty,a");
}

// A hidden folder hides all below it: Sub has an ordinary name, yet its q gives no row. The
// extension is matched by case, so .VANTOR and .Vantor are passed over.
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
    // Just Bass: neither .hidden nor the Sub inside it gets into the folder list.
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
    // The length is given because the data starts with a zero byte, which would end it as a C
    // string: 3 bytes, the 7 of "<VANTOR" and 2 more make 12.
    tree.root.getChildFile ("Bass/f binary.vantor").replaceWithData ("\x00\xff\xfe<VANTOR\x01\x80", 12);
    tree.preset ("Bass/g.vantor");

    // Ids are handed out to accepted presets and not to files looked at: g is the seventh file but
    // gets id 1.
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
    // A missing attribute and an unreadable one differ. Without preset_cate the category is 100000
    // and without preset_rating the rating is 400003, but a value that is there and is no number,
    // such as "pads" or "x", reads as 0.
    const Expected expected[] = { { "bare", 100000, "", 400003 }, { "full", 100009, "Ann", 400005 }, { "words", 0, "", 0 } };

    // Rows and expectations are paired by index, which holds because bare, full and words are
    // already in the scan's order. A new case has to be added at its sorted place.
    for (size_t i = 0; i < holder.rows.size(); ++i)
    {
        const auto& row = holder.rows[i];
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (row.name, expected[i].name);
        EXPECT_EQ (row.category, expected[i].category);
        EXPECT_EQ (row.author, expected[i].author);
        EXPECT_EQ (row.rating, expected[i].rating);
        EXPECT_EQ (row.file, ZuFilePath::of (tree.root.getChildFile ("F/" + row.name + ".vantor")));
    }
}

TEST (PresetScan, EmptyOrMissingRootGivesNoRows)
{
    PresetTree tree;
    tree.preset ("only in root.vantor");

    // Three roots without rows: one whose single preset lies directly in it, one that does not
    // exist, and a File with no path at all.
    for (const auto& root : { tree.root, tree.root.getChildFile ("missing"), juce::File() })
    {
        ZuPresetDataBaseData holder;
        // The holder is filled beforehand, so the test passes only if the scan clears old rows and
        // folders even when it finds nothing to replace them.
        holder.rows.resize (2);
        holder.folders.push_back (ZuFilePath::of (tree.root));
        ZuPresetScan::scan (root, holder);
        EXPECT_TRUE (holder.rows.empty());
        EXPECT_TRUE (holder.folders.empty());
    }
}

// Both rows show as "Bass/Same", so folder and name cannot serve as a key; the file is what tells
// them apart. Factory comes before User by full path.
TEST (PresetScan, RowsOfTheSameNameKeepTheirOwnFiles)
{
    PresetTree tree;
    const auto factory = tree.preset ("Factory/Bass/Same.vantor", { { "preset_author", "F" } });
    const auto user = tree.preset ("User/Bass/Same.vantor", { { "preset_author", "U" } });

    const auto holder = scanned (tree.root);
    ASSERT_EQ (holder.rows.size(), 2u);
    EXPECT_EQ (holder.rows[0].file, ZuFilePath::of (factory));
    EXPECT_EQ (holder.rows[1].file, ZuFilePath::of (user));
    EXPECT_EQ (holder.rows[1].folder, "Bass");
}

TEST (PresetScan, EndsOnSymbolicLinkCyclesAndFollowsOtherLinks)
{
    PresetTree tree;
    PresetTree elsewhere;
    tree.preset ("A/p.vantor");
    elsewhere.preset ("Ext/q.vantor");

    // JUCE calls this on the target and passes the link to be created, the reverse of how it reads
    // at first; true lets it replace a file already there.
    const auto link = [] (const juce::File& target, const juce::File& linkFile)
    { return target.createSymbolicLink (linkFile, true); };
    ASSERT_TRUE (link (tree.folder ("A"), tree.root.getChildFile ("A/self")));
    ASSERT_TRUE (link (tree.root, tree.root.getChildFile ("A/up")));
    ASSERT_TRUE (link (elsewhere.root.getChildFile ("Ext"), tree.root.getChildFile ("Linked")));
    // Outside folder linking back into the library: entered once through Linked, not again.
    ASSERT_TRUE (link (tree.root.getChildFile ("Linked"), elsewhere.root.getChildFile ("Ext/back")));

    // A/self and A/up lead back to folders already visited and add nothing. A folder reached
    // through a link is shown under the link's name, so q appears in "Linked" and not in "Ext".
    const auto holder = scanned (tree.root);
    EXPECT_EQ (rowsOf (holder), (Rows { "A/p#0", "Linked/q#1" }));
}

// Ties the scan to the writing side: the file comes from the processor's own state, so a change to
// the root tag or to how attributes are written that the scan cannot follow fails here.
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

namespace
{
bool link (const juce::File& target, const juce::File& linkFile)
{
    // A link cannot be created in a folder that does not exist, so its parent is made first.
    linkFile.getParentDirectory().createDirectory();
    return target.createSymbolicLink (linkFile, true);
}
}

TEST (PresetScan, VisitsEachRealFolderOnceWhereverLinksLead)
{
    struct Case
    {
        const char* what;
        // An ASSERT inside a builder returns from that builder alone. The case still runs its scan
        // afterwards, so a failed link may be followed by failures about rows.
        std::function<void (PresetTree&, PresetTree& outside)> build;
        Rows rows;
        int folders;
    };

    const Case cases[] = {
        { "two links to one folder",
          [] (PresetTree& t, PresetTree&)
          {
              // A sorts before L1 and L2, so the folder is entered under its own name and both
              // links to it are then skipped.
              t.preset ("A/p.vantor");
              ASSERT_TRUE (link (t.root.getChildFile ("A"), t.root.getChildFile ("L1")));
              ASSERT_TRUE (link (t.root.getChildFile ("A"), t.root.getChildFile ("L2")));
          },
          { "A/p#0" }, 1 },
        { "folders linking to each other",
          [] (PresetTree& t, PresetTree&)
          {
              t.preset ("A/p.vantor");
              t.folder ("B");
              ASSERT_TRUE (link (t.root.getChildFile ("B"), t.root.getChildFile ("A/toB")));
              ASSERT_TRUE (link (t.root.getChildFile ("A"), t.root.getChildFile ("B/toA")));
          },
          { "A/p#0" }, 2 },
        { "a preset linked from a second folder: a name of its own",
          [] (PresetTree& t, PresetTree&)
          {
              // Visiting once applies to folders, not to files: the linked preset gets a second
              // row under Favs, and both folders count.
              t.preset ("A/p.vantor");
              t.folder ("Favs");
              ASSERT_TRUE (link (t.root.getChildFile ("A/p.vantor"), t.root.getChildFile ("Favs/p.vantor")));
          },
          { "A/p#0", "Favs/p#1" }, 2 },
        { "a chain outside the library where every level links twice to the next",
          [] (PresetTree& t, PresetTree& outside)
          {
              // Walked as a tree, 14 levels are 16,383 folders; as folders, 14.
              constexpr int levels = 14;
              for (int k = 0; k < levels; ++k)
                  outside.preset ("L" + juce::String (k) + "/p" + juce::String (k) + ".vantor");
              // Stops one short because the last level, L13, has nothing to link to.
              for (int k = 0; k + 1 < levels; ++k)
                  for (const auto* name : { "a", "b" })
                      ASSERT_TRUE (link (outside.root.getChildFile ("L" + juce::String (k + 1)),
                                         outside.root.getChildFile ("L" + juce::String (k) + "/" + name)));
              // Each level is entered through a, which sorts before b, so the rows after the first
              // all show folder "a". Rows go folder by folder, a folder's own files before those
              // of its subfolders: Deep/p0 is row 0, although Deep/a/p1 would come first if whole
              // file paths were sorted.
              ASSERT_TRUE (link (outside.root.getChildFile ("L0"), t.root.getChildFile ("Deep")));
          },
          { "Deep/p0#0", "a/p1#1", "a/p2#2", "a/p3#3", "a/p4#4", "a/p5#5", "a/p6#6", "a/p7#7",
            "a/p8#8", "a/p9#9", "a/p10#10", "a/p11#11", "a/p12#12", "a/p13#13" }, 14 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetTree tree, outside;
        c.build (tree, outside);
        const auto holder = scanned (tree.root);
        EXPECT_EQ (rowsOf (holder), c.rows);
        EXPECT_EQ (holder.folders.size(), c.folders);
    }
}

TEST (PresetScan, ListsEveryNameOfAHardLinkedPreset)
{
    // A "Favourites" bank made with hard links, and a second name for one preset in its own
    // folder: every name is a row, and none is counted as left out.
    PresetTree tree;
    const auto warm = tree.preset ("Pads/Warm Pad.vantor", { { "preset_author", "Ann" } });
    tree.preset ("Pads/Other.vantor");
    tree.folder ("Favourites");
    // The leading :: picks the system call that makes hard links, which returns 0 on success, and
    // not the helper above that makes symbolic ones.
    const auto hardLink = [] (const juce::File& target, const juce::File& name)
    { return ::link (target.getFullPathName().toRawUTF8(), name.getFullPathName().toRawUTF8()) == 0; };
    ASSERT_TRUE (hardLink (warm, tree.root.getChildFile ("Favourites/My Pad.vantor")));
    ASSERT_TRUE (hardLink (warm, tree.root.getChildFile ("Pads/Warm Pad copy.vantor")));

    const auto holder = scanned (tree.root);
    // "Warm Pad copy" comes before "Warm Pad" because the extension takes part in the sorting:
    // after the common "Warm Pad" a space is compared with a dot, and the space is lower.
    EXPECT_EQ (rowsOf (holder), (Rows { "Favourites/My Pad#0", "Pads/Other#1", "Pads/Warm Pad copy#2", "Pads/Warm Pad#3" }));
    for (const auto& row : holder.rows)
        EXPECT_EQ (row.author, row.name == "Other" ? "" : "Ann") << row.name;
    EXPECT_EQ (holder.numLeftOut, 0);
}

TEST (PresetScan, KeepsOfALongAuthorWhatALoadKeeps)
{
    // Long authors, however their characters are written: the row holds the author a load of
    // the file keeps, and the attributes after it are still read.
    const std::string names[] = {
        juce::String::repeatedString ("Ann and Bob ", 100000).toStdString(),     // a megabyte and more
        juce::String::repeatedString ("&#000000000065;", 1000).toStdString(),    // the longest reference per character
        juce::String::repeatedString ("\xc3\xa9\xe2\x9c\x93", 1000).toStdString(),
    };

    PresetTree tree;
    for (size_t i = 0; i < std::size (names); ++i)
        tree.bytes ("A/" + juce::String ((int) i) + ".vantor",
                    "<VANTOR preset_author=\"" + names[i] + "\" preset_cate=\"100004\" preset_rating=\"400002\"></VANTOR>");

    const auto holder = scanned (tree.root);
    ASSERT_EQ (holder.rows.size(), std::size (names));
    // The names decode to 1,200,000, 1,000 and 2,000 characters. The length check below needs each
    // of them to reach maxPresetTextLength, so a limit above 1,000 would call for longer names
    // here.
    for (const auto& row : holder.rows)
    {
        SCOPED_TRACE (row.name);
        const auto loaded = PresetFileIO::read (row.file.toFile(), "VANTOR");
        ASSERT_NE (loaded, nullptr);
        EXPECT_EQ (row.author, vantor::boundedPresetText (loaded->getStringAttribute ("preset_author")));
        EXPECT_EQ (row.author.length(), vantor::maxPresetTextLength);
        EXPECT_EQ (row.category, 100004);
        EXPECT_EQ (row.rating, 400002);
    }
}

TEST (PresetScan, ListsAPresetExactlyWhenALoadTakesIt)
{
    // Files whose head the two readings once took differently. A file listed must load; one a
    // load refuses is left out, with a reason.
    const auto denseAuthor = "<VANTOR preset_author=\"" + juce::String::repeatedString ("&amp;", 60000).toStdString() + "\"></VANTOR>";
    // Views, not C strings, because one document holds a zero byte and needs its length of 77
    // spelled out. The last entry points into denseAuthor, which therefore has to live as long as
    // this table.
    const std::pair<const char*, std::string_view> documents[] = {
        { "plain",                       "<VANTOR preset_author=\"Ann\" preset_cate=\"100002\"></VANTOR>" },
        { "a letter beyond ASCII in a name", "<VANTOR pr\xc3\xa9set=\"1\" preset_author=\"Ann\"></VANTOR>" },
        { "broken UTF-8 after the wanted values",
          "<VANTOR preset_author=\"Ann\" preset_cate=\"1\" preset_rating=\"2\" other=\"\xff\"></VANTOR>" },
        { "a zero byte after the wanted values",
          std::string_view ("<VANTOR preset_author=\"Ann\" preset_cate=\"1\" preset_rating=\"2\" o=\"\0\"></VANTOR>", 77) },
        { "an angle bracket in a value",  "<VANTOR preset_author=\"a<b\"></VANTOR>" },
        { "a vertical tab between attributes", "<VANTOR\vpreset_author=\"Ann\"\fpreset_cate=\"3\"></VANTOR>" },
        { "a reference in capitals",      "<VANTOR preset_author=\"&AMP;&#X41;\"></VANTOR>" },
        { "an unknown reference",         "<VANTOR preset_author=\"&eacute;\"></VANTOR>" },
        { "a decimal reference with a letter", "<VANTOR preset_author=\"&#6x;\"></VANTOR>" },
        { "a number the parser overflows", "<VANTOR preset_cate=\"1e1234567890\" preset_author=\"Ann\"></VANTOR>" },
        { "a value so dense with references that the parser would stall", denseAuthor },
    };

    PresetTree tree;
    for (size_t i = 0; i < std::size (documents); ++i)
        tree.bytes ("A/" + juce::String ((int) i) + ".vantor", documents[i].second);

    const auto holder = scanned (tree.root);
    // The table states no verdicts: the load decides for each file, and the scan has to agree. A
    // file belongs in exactly one of the two lists, in rows if it loads and in leftOut if it does
    // not.
    for (size_t i = 0; i < std::size (documents); ++i)
    {
        SCOPED_TRACE (documents[i].first);
        const auto file = tree.root.getChildFile ("A/" + juce::String ((int) i) + ".vantor");
        const auto row = std::find_if (holder.rows.begin(), holder.rows.end(), [&] (const auto& r) { return r.file == ZuFilePath::of (file); });
        const auto leftOut = std::find_if (holder.leftOut.begin(), holder.leftOut.end(), [&] (const auto& l) { return l.file == ZuFilePath::of (file); });
        const auto loaded = PresetFileIO::read (file, "VANTOR");

        EXPECT_EQ (row != holder.rows.end(), loaded != nullptr);
        EXPECT_EQ (leftOut != holder.leftOut.end(), loaded == nullptr);
        if (row != holder.rows.end() && loaded != nullptr)
        {
            EXPECT_EQ (row->author, loaded->getStringAttribute ("preset_author"));
        }
    }
}

TEST (PresetScan, TheCacheReadsOnlyFilesThatChangedAndNoticesReplacedOnes)
{
    PresetTree tree;
    const auto file = tree.preset ("A/p.vantor", { { "preset_author", "Ann" } });
    const auto path = file.getFullPathName().toStdString();

    int reads = 0;
    ZuPresetDataBaseData holder;
    // The cache is given its reading function, so wrapping readHead counts the files really
    // opened. The holder is kept from scan to scan because the cache lives in it.
    holder.scanCache = std::make_shared<ZuPresetHeadCache> ([&reads] (const std::string& p)
                                                            { ++reads; return ZuPresetScan::readHead (p); });
    const auto authorAfterScan = [&]
    {
        ZuPresetScan::scan (tree.root, holder);
        return holder.rows.size() == 1 ? holder.rows[0].author : juce::String ("(no row)");
    };

    EXPECT_EQ (authorAfterScan(), "Ann");
    EXPECT_EQ (authorAfterScan(), "Ann");
    EXPECT_EQ (reads, 1) << "an unchanged file is read once";

    // Size and times before any change; each case below has to end up with the same size and
    // modification time.
    struct stat before {};
    ASSERT_EQ (::stat (path.c_str(), &before), 0);
    const auto text = file.loadFileAsString();
    const timespec oldTimes[2] = { before.st_atim, before.st_mtim };

    // What copying tools do: other bytes of the same size under the old modification time,
    // written in place or put in the file's place.
    struct Case { const char* what; const char* author; std::function<void()> replace; };
    const Case cases[] = {
        { "rewritten in place", "Bob",
          [&] { std::ofstream (path, std::ios::binary | std::ios::in) << text.replace ("Ann", "Bob").toStdString(); } },
        { "a copy renamed over it", "Cid",
          [&]
          {
              // In the same folder, so the rename stays within one file system, and with a name
              // the scan passes over.
              const auto copy = file.getSiblingFile (".copy");
              ASSERT_TRUE (copy.replaceWithText (text.replace ("Ann", "Cid")));
              ASSERT_EQ (::utimensat (AT_FDCWD, copy.getFullPathName().toRawUTF8(), oldTimes, 0), 0);
              ASSERT_EQ (::rename (copy.getFullPathName().toRawUTF8(), path.c_str()), 0);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.replace();
        // Writing moved the modification time, so the old one is put back. The checks that follow
        // prove that size and modification time no longer give the change away; what a status call
        // can still show is the change time, which utimensat cannot set, and for the renamed copy
        // another inode.
        ASSERT_EQ (::utimensat (AT_FDCWD, path.c_str(), oldTimes, 0), 0);
        struct stat after {};
        ASSERT_EQ (::stat (path.c_str(), &after), 0);
        ASSERT_EQ (after.st_size, before.st_size);
        ASSERT_EQ (after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ASSERT_EQ (after.st_mtim.tv_sec, before.st_mtim.tv_sec);

        EXPECT_EQ (authorAfterScan(), c.author);
    }
}

TEST (PresetScan, AFileChangedWhileItIsReadShowsRightAfterTheNextScan)
{
    // The file changes between the scan's look at it and its read: replaced, grown, removed.
    struct Case { const char* what; std::function<void (const juce::File&)> change; const char* author; size_t rows; };
    const Case cases[] = {
        { "replaced by another preset", [] (const juce::File& f) { f.replaceWithText ("<VANTOR preset_author=\"New\"></VANTOR>"); }, "New", 1 },
        { "grown past its end tag",     [] (const juce::File& f) { f.appendText (juce::String::repeatedString ("<more/>", 10000)); }, "", 0 },
        { "removed",                    [] (const juce::File& f) { f.deleteFile(); }, "", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetTree tree;
        const auto file = tree.preset ("A/p.vantor", { { "preset_author", "Old" } });
        bool changed = false;
        ZuPresetDataBaseData holder;
        holder.scanCache = std::make_shared<ZuPresetHeadCache> ([&] (const std::string& path)
        {
            // exchange returns the old flag, so the change happens just before the first read and
            // not again. By then the scan has already looked at the file, which is the gap being
            // tested.
            if (! std::exchange (changed, true))
                c.change (file);
            return ZuPresetScan::readHead (path);
        });

        // Its rows are not checked, since either the old or the new state may have been caught.
        // What counts is that the second scan does not repeat a result cached for a file that has
        // changed since.
        ZuPresetScan::scan (tree.root, holder);   // whatever it found, it ends
        ZuPresetScan::scan (tree.root, holder);   // Reload
        ASSERT_EQ (holder.rows.size(), c.rows);
        if (c.rows > 0)
        {
            EXPECT_EQ (holder.rows[0].author, c.author);
        }
    }
}

TEST (PresetScan, LeavesOutFilesThatAreNoPresetsWithAReason)
{
    PresetTree tree;
    tree.preset ("A/good.vantor");
    tree.raw ("A/empty.vantor", {});
    tree.raw ("A/text.vantor", "just some words");
    tree.raw ("A/cut.vantor", "<VANTOR preset_cate=\"100002\"><child a=\"1\"/>");
    tree.raw ("A/cut in the tag.vantor", "<VANTOR preset_author=\"Ann");
    tree.raw ("A/foreign.vantor", "<OTHER preset_cate=\"100002\"/>");
    tree.raw ("A/doctype.vantor", "<!DOCTYPE x [<!ENTITY e \"e\">]><VANTOR preset_author=\"&e;\"></VANTOR>");
    tree.raw ("A/bad entity.vantor", "<VANTOR preset_author=\"&nope;\"></VANTOR>");
    // The byte e9 is an accented e in Latin-1, but in UTF-8 it opens a longer sequence that the
    // quote after it does not continue.
    tree.bytes ("A/latin1.vantor", "<VANTOR preset_author=\"Caf\xe9\"></VANTOR>");
    // Opening a fifo for reading normally waits until someone writes to it, so the scan has to
    // recognise it without such an open, or this test would hang.
    ASSERT_EQ (::mkfifo (tree.root.getChildFile ("A/fifo.vantor").getFullPathName().toRawUTF8(), 0600), 0);
    // Sparse: as large as it says without the disk space.
    ASSERT_EQ (::truncate (tree.raw ("A/huge.vantor", "<VANTOR>").getFullPathName().toRawUTF8(), 9 * 1024 * 1024), 0);
    // A folder whose name looks like a preset is a folder, and says nothing.
    tree.folder ("A/folder.vantor");

    const auto holder = scanned (tree.root);
    EXPECT_EQ (rowsOf (holder), (Rows { "A/good#0" }));

    // Keyed by file name, so the order in which files were left out does not matter.
    std::map<std::string, std::string> reasons;
    for (const auto& f : holder.leftOut)
        reasons[std::string (f.file.name())] = f.reason.toStdString();

    const std::map<std::string, std::string> expected {
        { "empty.vantor", "empty" },
        { "text.vantor", "not a preset file" },
        { "cut.vantor", "cut short" },
        { "cut in the tag.vantor", "cut short" },
        { "foreign.vantor", "not a preset file" },
        { "doctype.vantor", "not a preset file" },
        { "bad entity.vantor", "not a preset file" },
        { "latin1.vantor", "not a preset file" },
        { "fifo.vantor", "not a regular file" },
        { "huge.vantor", "larger than 8 MB" },
    };
    EXPECT_EQ (reasons, expected);
    // The map would fold two entries for one file into one; the separate count shows if a file was
    // counted twice.
    EXPECT_EQ (holder.numLeftOut, (int) expected.size());
}

TEST (PresetScan, ReadsTheHeadAsTheFrameworkWouldParseIt)
{
    // Each case is one file; the row must match what a full parse of the file gives.
    const char* const documents[] = {
        "<VANTOR preset_author='Ann &amp; &#66;&#x6f;b' preset_cate=\"100003\" preset_rating=\"400002\"><c/></VANTOR>",
        "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<VANTOR\n preset_rating = \"400005\" />\n",
        "<VANTOR preset_author=\"First\" preset_author=\"Second\" preset_cate=\" 42abc\"></VANTOR>",
        "<VANTOR other=\"&lt;x&gt;\" preset_author=\"&QUOT;quoted&quot; \xe2\x9c\x93\"></VANTOR>",
    };

    PresetTree tree;
    for (size_t i = 0; i < std::size (documents); ++i)
        tree.bytes ("A/" + juce::String ((int) i) + ".vantor", documents[i]);

    const auto holder = scanned (tree.root);
    ASSERT_EQ (holder.rows.size(), std::size (documents));
    for (const auto& row : holder.rows)
    {
        SCOPED_TRACE (row.file.getBytes());
        // The defaults passed below have to equal the scan's own: the second and fourth documents
        // have no category, the third and fourth no rating. The third also repeats an attribute
        // and has a number with text after it, where the parser's choice is the right one.
        const auto element = juce::parseXML (row.file.toFile());
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (row.author, element->getStringAttribute ("preset_author"));
        EXPECT_EQ (row.category, element->getIntAttribute ("preset_cate", 100000));
        EXPECT_EQ (row.rating, element->getIntAttribute ("preset_rating", 400003));
    }
}

TEST (PresetScan, ABoundlessTreeEndsAtTheLimitsAndSaysSo)
{
    PresetTree tree;
    // One preset to a folder, so folder and row counts can be compared directly: 10 folders
    // allowed means 10 rows.
    for (int i = 0; i < 30; ++i)
        tree.preset ("F" + juce::String (i).paddedLeft ('0', 2) + "/p.vantor");

    ZuPresetDataBaseData holder;
    holder.scanLimits.maxFolders = 10;
    ZuPresetScan::scan (tree.root, holder);
    EXPECT_EQ (holder.folders.size(), 10);
    EXPECT_EQ (holder.rows.size(), 10u) << "the folders found are still read";
    EXPECT_TRUE (holder.scanCutShort);

    // Back to the defaults first, so that each part tests one limit by itself.
    holder.scanLimits = {};
    holder.scanLimits.maxPresetFiles = 5;
    ZuPresetScan::scan (tree.root, holder);
    EXPECT_EQ (holder.rows.size(), 5u);
    EXPECT_TRUE (holder.scanCutShort);

    // The same holder once more: a complete scan has to take back the cut-short mark the previous
    // one left.
    holder.scanLimits = {};
    ZuPresetScan::scan (tree.root, holder);
    EXPECT_EQ (holder.rows.size(), 30u);
    EXPECT_FALSE (holder.scanCutShort);
}

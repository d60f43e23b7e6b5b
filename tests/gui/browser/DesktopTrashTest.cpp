// The desktop trash: made where it is missing, records a file manager restores from, names that
// never replace one another, the trash of another file system, and failures that keep the file.
#include <gtest/gtest.h>
#include "gui/browser/ZuDesktopTrash.h"
#include "gui/browser/ScopedDataHome.h"

#include <functional>
#include <optional>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int modeOf (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

juce::String uidText() { return juce::String ((juce::int64) ::getuid()); }

/** The folder's path without links: the trash compares and records paths that way. */
juce::File withoutLinks (const juce::File& folder)
{
    char resolved[PATH_MAX] {};
    return ::realpath (folder.getFullPathName().toRawUTF8(), resolved) != nullptr ? juce::File (resolved) : folder;
}

/** A throw-away folder standing for a user's files, a data folder and a second file system. */
struct TrashFolders
{
    ~TrashFolders() { root.deleteRecursively (false); }

    juce::File preset (const juce::String& relative, const juce::String& content = "<VANTOR/>") const
    {
        const auto f = root.getChildFile (relative);
        f.getParentDirectory().createDirectory();
        // Written in place: a temporary file beside it would need a name longer than the longest.
        f.deleteFile();
        f.appendText (content);
        return f;
    }

    const juce::File root = withoutLinks (createTemporaryHome ("vantor-trash"));
    const juce::File homeTrash = root.getChildFile ("data/share/Trash");    // its folders missing
    const juce::File volume = root.getChildFile ("volume");                   // mounted elsewhere
    ZuDesktopTrash trash { ZuFilePath::of (homeTrash), { "/", volume.getFullPathName().toStdString() } };

    /** Moves `file` into its trash; `trashedAs` receives its place there. */
    juce::Result move (const juce::File& file, juce::File* trashedAs = nullptr) const
    {
        ZuFilePath trashed;
        const auto moved = trash.moveToTrash (ZuFilePath::of (file), &trashed);
        if (trashedAs != nullptr)
            *trashedAs = trashed.toFile();
        return moved;
    }
};
} // namespace

TEST (DesktopTrash, TheHomeTrashFollowsTheDataFolderSetting)
{
    ScopedDataHome data;
    struct Case { std::optional<juce::String> value; juce::File expected; };
    const Case cases[] {
        { data.folder.getFullPathName(), data.folder.getChildFile ("Trash") },
        { juce::String(), juce::File ("~/.local/share/Trash") },
        { juce::String ("relative/share"), juce::File ("~/.local/share/Trash") },    // not a setting: ignored
        { std::nullopt, juce::File ("~/.local/share/Trash") },
    };

    for (const auto& c : cases)
    {
        if (c.value.has_value())
            setenv ("XDG_DATA_HOME", c.value->toRawUTF8(), 1);
        else
            unsetenv ("XDG_DATA_HOME");
        EXPECT_EQ (ZuDesktopTrash::homeTrashFolder(), ZuFilePath::of (c.expected)) << c.value.value_or ("unset");
    }
}

TEST (DesktopTrash, InfoRecordsEscapeThePathAsAUrlAndDateTheDeletion)
{
    const juce::Time when (2031, 2, 7, 9, 5, 3, 0, true);   // 7 March 2031, local time
    EXPECT_EQ (ZuDesktopTrash::infoRecord ("/home/m\xc3\xa4x/My Pad #2 (50%).vantor", when),
               "[Trash Info]\nPath=/home/m%C3%A4x/My%20Pad%20%232%20%2850%25%29.vantor\n"
               "DeletionDate=2031-03-07T09:05:03\n");
    EXPECT_EQ (ZuDesktopTrash::infoRecord ("rel/a-b_c.~d", when), "[Trash Info]\nPath=rel/a-b_c.~d\nDeletionDate=2031-03-07T09:05:03\n");
}

TEST (DesktopTrash, AMissingHomeTrashIsMadePrivateAndSameNamesNeverReplaceEachOther)
{
    TrashFolders t;
    const auto first = t.preset ("presets/Pads/Warm Pad.vantor", "first");
    juce::File trashed;
    ASSERT_TRUE (t.move (first, &trashed).wasOk());

    EXPECT_FALSE (first.exists());
    EXPECT_EQ (trashed, t.homeTrash.getChildFile ("files/Warm Pad.vantor"));
    EXPECT_EQ (trashed.loadFileAsString(), "first");
    for (const auto* part : { "", "files", "info" })
        EXPECT_EQ (modeOf (t.homeTrash.getChildFile (part)), 0700) << "Trash/" << part;
    const auto info = t.homeTrash.getChildFile ("info/Warm Pad.vantor.trashinfo");
    EXPECT_EQ (modeOf (info), 0600);
    EXPECT_TRUE (info.loadFileAsString().startsWith ("[Trash Info]\nPath=" + first.getFullPathName().replace (" ", "%20")
                                                     + "\nDeletionDate="))
        << info.loadFileAsString();

    // The same name again, and a name whose record is left over without its file: each gets a
    // name of its own, and every trashed file keeps its content.
    ASSERT_TRUE (t.homeTrash.getChildFile ("info/Warm Pad (2).vantor.trashinfo").replaceWithText ("left over"));
    const auto second = t.preset ("presets/Pads/Warm Pad.vantor", "second");
    ASSERT_TRUE (t.move (second, &trashed).wasOk());
    EXPECT_EQ (trashed.getFileName(), "Warm Pad (3).vantor");
    EXPECT_EQ (trashed.loadFileAsString(), "second");
    EXPECT_EQ (t.homeTrash.getChildFile ("files/Warm Pad.vantor").loadFileAsString(), "first");
    EXPECT_TRUE (t.homeTrash.getChildFile ("info/Warm Pad (3).vantor.trashinfo").existsAsFile());
    EXPECT_EQ (t.homeTrash.getChildFile ("info/Warm Pad (2).vantor.trashinfo").loadFileAsString(), "left over");

    // A link goes as the link: what it points to stays.
    const auto target = t.preset ("elsewhere/Target.vantor", "target");
    const auto link = t.root.getChildFile ("presets/Link.vantor");
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    ASSERT_TRUE (t.move (link, &trashed).wasOk());
    EXPECT_TRUE (trashed.isSymbolicLink());
    EXPECT_EQ (target.loadFileAsString(), "target");
}

TEST (DesktopTrash, NamesUpToTheLongestAFileCanHaveAreTrashedUnderEntriesWhoseRecordsFit)
{
    // A record is named after its entry with ".trashinfo" (10 bytes) added; names may take all
    // 255 bytes a name can have, and odd ones must come through byte for byte.
    const auto repeated = [] (const char* text, int times) { return juce::String::repeatedString (juce::String::fromUTF8 (text), times); };
    const auto twoByteLetters = "x" + repeated ("\xc3\xa4", 123) + "y";   // 248 bytes: a cut lands inside a letter
    struct Case { const char* what; juce::String name; juce::String entry; };
    const Case cases[] {
        { "246 bytes", repeated ("a", 239) + ".vantor", repeated ("a", 238) + ".vantor" },
        { "255 bytes", repeated ("b", 248) + ".vantor", repeated ("b", 238) + ".vantor" },
        { "two-byte letters", twoByteLetters + ".vantor", "x" + repeated ("\xc3\xa4", 118) + ".vantor" },
        { "255 bytes, no extension", repeated ("c", 255), repeated ("c", 245) },
        { "an extension longer than half the limit", "d." + repeated ("e", 250), "d." + repeated ("e", 243) },
        { "a newline", "a\nb.vantor", "a\nb.vantor" },
        { "a leading dash", "-rf.vantor", "-rf.vantor" },
        { "only spaces", "   .vantor", "   .vantor" },
    };

    TrashFolders t;
    for (const auto& c : cases)
    {
        const auto file = t.preset ("presets/" + c.name, c.what);
        juce::File trashed;
        const auto moved = t.move (file, &trashed);
        ASSERT_TRUE (moved.wasOk()) << c.what << ": " << moved.getErrorMessage();
        EXPECT_FALSE (file.exists()) << c.what;
        EXPECT_EQ (trashed, t.homeTrash.getChildFile ("files/" + c.entry)) << c.what;
        EXPECT_EQ (trashed.loadFileAsString(), c.what);

        // The record a file manager restores from names the whole original path.
        const auto record = t.homeTrash.getChildFile ("info/" + c.entry + ".trashinfo").loadFileAsString();
        const auto path = record.fromFirstOccurrenceOf ("\nPath=", false, false).upToFirstOccurrenceOf ("\n", false, false);
        EXPECT_EQ (juce::URL::removeEscapeChars (path), file.getFullPathName()) << c.what;
    }

    // The same long name twice more, with its first shortened entry's record gone missing: each
    // copy gets an entry and a record of its own, shortened as well, and none replaces another.
    const auto name = repeated ("b", 248) + ".vantor";
    ASSERT_TRUE (t.homeTrash.getChildFile ("info/" + repeated ("b", 238) + ".vantor.trashinfo").deleteFile());
    for (const auto* copy : { "second", "third" })
    {
        juce::File trashed;
        ASSERT_TRUE (t.move (t.preset ("presets/" + name, copy), &trashed).wasOk()) << copy;
        EXPECT_EQ (trashed.loadFileAsString(), copy);
        EXPECT_LE (trashed.getFileName().getNumBytesAsUTF8() + 10, 255u) << copy;
        EXPECT_TRUE (t.homeTrash.getChildFile ("info/" + trashed.getFileName() + ".trashinfo").existsAsFile()) << copy;
    }
    EXPECT_TRUE (t.homeTrash.getChildFile ("files/" + repeated ("b", 234) + " (2).vantor").existsAsFile());
    EXPECT_TRUE (t.homeTrash.getChildFile ("files/" + repeated ("b", 234) + " (3).vantor").existsAsFile());
    EXPECT_EQ (t.homeTrash.getChildFile ("files/" + repeated ("b", 238) + ".vantor").loadFileAsString(), "255 bytes");
    EXPECT_EQ (t.homeTrash.getChildFile ("files").getNumberOfChildFiles (juce::File::findFiles), (int) std::size (cases) + 2);
}

TEST (DesktopTrash, AFileOnAnotherFileSystemGoesToThatSystemsTrash)
{
    TrashFolders t;
    const auto uid = uidText();

    // No shared trash: the user's own ".Trash-<uid>" at the mount point, the path relative to it.
    const auto file = t.preset ("volume/presets/Bass 1.vantor", "bass");
    juce::File trashed;
    ASSERT_TRUE (t.move (file, &trashed).wasOk());
    const auto own = t.volume.getChildFile (".Trash-" + uid);
    EXPECT_EQ (trashed, own.getChildFile ("files/Bass 1.vantor"));
    EXPECT_EQ (modeOf (own), 0700);
    EXPECT_TRUE (own.getChildFile ("info/Bass 1.vantor.trashinfo").loadFileAsString()
                     .startsWith ("[Trash Info]\nPath=presets/Bass%201.vantor\nDeletionDate="));
    EXPECT_FALSE (t.homeTrash.exists()) << "the home trash is not made for it";

    // A shared ".Trash" counts only when it is a folder with the sticky bit; the user's part of
    // it is then "<uid>".
    const auto shared = t.volume.getChildFile (".Trash");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 0777), 0);
    ASSERT_TRUE (t.move (t.preset ("volume/presets/Lead.vantor"), &trashed).wasOk());
    EXPECT_EQ (trashed, own.getChildFile ("files/Lead.vantor")) << "no sticky bit: not used";

    ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 01777), 0);
    ASSERT_TRUE (t.move (t.preset ("volume/presets/Keys.vantor"), &trashed).wasOk());
    EXPECT_EQ (trashed, shared.getChildFile (uid + "/files/Keys.vantor"));
    EXPECT_TRUE (shared.getChildFile (uid + "/info/Keys.vantor.trashinfo").existsAsFile());
}

TEST (DesktopTrash, ATrashThatCannotBeUsedKeepsTheFileAndSaysWhy)
{
    struct Case
    {
        const char* what;
        const char* preset;                                   // below the test's root
        std::function<void (const TrashFolders&)> spoil;
        const char* said;                                     // part of the reason
    };
    const Case cases[] {
        { "home trash is a file", "presets/A.vantor",
          [] (const TrashFolders& t) { t.homeTrash.getParentDirectory().createDirectory(); t.homeTrash.replaceWithText ("x"); },
          "is not a folder" },
        { "home trash's records are a file", "presets/A.vantor",
          [] (const TrashFolders& t) { t.homeTrash.createDirectory(); t.homeTrash.getChildFile ("info").replaceWithText ("x"); },
          "is not a folder" },
        { "volume trash is a link", "volume/A.vantor",
          [] (const TrashFolders& t)
          {
              t.root.getChildFile ("decoy").createDirectory();
              t.root.getChildFile ("decoy").createSymbolicLink (t.volume.getChildFile (".Trash-" + uidText()), true);
          },
          "another drive" },
        { "volume trash's files are a file", "volume/A.vantor",
          [] (const TrashFolders& t)
          {
              const auto own = t.volume.getChildFile (".Trash-" + uidText());
              own.createDirectory();
              own.getChildFile ("files").replaceWithText ("x");
          },
          "is not a folder" },
    };

    for (const auto& c : cases)
    {
        TrashFolders t;
        const auto file = t.preset (c.preset, "kept");
        c.spoil (t);
        const auto result = t.move (file);
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_TRUE (result.getErrorMessage().contains (c.said)) << c.what << ": " << result.getErrorMessage();
        EXPECT_EQ (file.loadFileAsString(), "kept") << c.what;
        EXPECT_EQ (t.root.findChildFiles (juce::File::findFiles, true, "*.trashinfo").size(), 0) << c.what << ": no record left";
    }

    TrashFolders t;
    EXPECT_TRUE (t.move (t.root.getChildFile ("presets/Gone.vantor")).failed());
}

TEST (DesktopTrash, MountPointsComeFromTheSystemsTable)
{
    const auto points = ZuDesktopTrash::currentMountPoints();
    const auto holds = [&points] (const char* point) { return std::find (points.begin(), points.end(), point) != points.end(); };
    EXPECT_TRUE (holds ("/"));
    EXPECT_TRUE (holds ("/proc"));
}

/*
 * Turns a preset folder into menu items and a matching list of paths, and picks files from that
 * list. scan walks the folder, sorts what lies below the root and passes one Listing through the
 * folders, so that item ids and positions in the list stay in step. The other functions work on
 * that list or on a single path and compare paths as ZuFilePath values. A list that scan has
 * filled is what arrowIndex steps through, and its result can go straight to listedFile.
 */
#include "gui/foundation/PresetFolderMenu.h"

#include "model/ZuFileGuard.h"
#include "model/ZuFolderWalk.h"
#include "model/ZuTextGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
/** The bytes a path setting holds, without trailing "/" (bar the root's own). */
std::string folderBytes (const juce::String& setting)
{
    auto bytes = setting.toStdString();
    // The size test keeps a lone "/" whole, while "/a/b//" becomes "/a/b".
    while (bytes.size() > 1 && bytes.back() == '/')
        bytes.pop_back();
    return bytes;
}

bool endsWith (std::string_view name, std::string_view extension)
{
    // The name must be longer than the extension, so a file called just ".ext" does not match the
    // extension ".ext".
    return name.size() > extension.size() && name.substr (name.size() - extension.size()) == extension;
}

/** What the files of one folder give the menu; `leftOut` counts the names a load would refuse
    and keeps the first of them with its reason. */
struct Listing
{
    std::vector<ZuFilePath>& files;
    const ZuFilePath current;
    const int firstId;
    int leftOut = 0;
    juce::String firstLeftOut;
    bool presetLimitReached = false;

    void add (juce::PopupMenu& menu, const ZuFolderWalk::Folder& folder, const std::string& root)
    {
        const ZuFilePath dir (folder.path);
        for (const auto& name : folder.names)
        {
            auto file = dir.child (name);
            if (const auto check = vantor::lookAtFileFromOutside (file.c_str(), vantor::maxDocumentFileBytes); check.failed())
            {
                // Only the first refused name is kept. Its path is cut by the root's length and
                // one more for the slash: with root "/p", "/p/a/x" is shown as "a/x".
                if (leftOut++ == 0)
                    firstLeftOut = "\"" + vantor::textFromBytes (std::string_view (file.getBytes()).substr (root.size() + 1))
                                 + "\" (" + check.getErrorMessage() + ")";
                continue;
            }
            // Tested after the refusal check, so refused names use up none of the limit, and the
            // flag is set only when one more loadable file turns up than fits.
            if ((int) files.size() >= PresetFolderMenu::maxPresets)
            {
                presetLimitReached = true;
                return;
            }
            // The id is taken before the file is appended, so id minus firstId is its index in the
            // list: with firstId 100 the third preset gets 102. The item must also be added before
            // the move below empties the path.
            menu.addItem (firstId + (int) files.size(), file.stemText(), true, file == current);
            files.push_back (std::move (file));
        }
    }
};

juce::String countOf (int n, const char* what)
{
    return juce::String (n) + " " + what + (n == 1 ? "" : "s");
}
} // namespace

void PresetFolderMenu::scan (juce::PopupMenu& menu, const juce::String& folder, const juce::String& extension,
                             const juce::String& currentPath, std::vector<ZuFilePath>& files, int firstId)
{
    files.clear();

    const auto root = folderBytes (folder);
    const auto ext = extension.toStdString();
    ZuFolderWalk walk ({ maxFolders, maxEntries }, [&ext] (std::string_view name) { return endsWith (name, ext); });
    auto folders = walk.walk (root);

    if (folders.empty() || walk.rootError() != 0)
    {
        // A folder not made yet is made by the first save; any other failure is the user's to see.
        if (walk.rootError() != 0 && walk.rootError() != ENOENT)
            menu.addItem (firstId + maxPresets, "Preset folder could not be read (" + juce::String (std::strerror (walk.rootError())) + ")",
                          false, false);
        return;
    }

    // The folders below the root in the order of their paths' bytes.
    std::sort (folders.begin() + 1, folders.end(), [] (const auto& a, const auto& b) { return a.path < b.path; });

    Listing listing { files, ZuFilePath (currentPath.toStdString()), firstId, 0, {}, false };
    // Index 0 is the root itself, which the sort left in place; its own presets follow after the
    // sub-menus.
    for (size_t i = 1; i < folders.size(); ++i)
    {
        juce::PopupMenu sub;
        listing.add (sub, folders[i], folders.front().path);
        menu.addSubMenu (ZuFilePath (folders[i].path).nameText(), sub, sub.getNumItems() > 0);
    }
    listing.add (menu, folders.front(), folders.front().path);

    juce::StringArray notes;
    if (listing.leftOut > 0)
        notes.add (countOf (listing.leftOut, "file") + " left out"
                   + (listing.leftOut == 1 ? ": " : ", the first: ") + listing.firstLeftOut);
    if (walk.reachedFolderLimit())
        notes.add ("Only the first " + countOf (maxFolders, "folder") + " are listed");
    else if (walk.wasCutShort())
        notes.add ("The folder holds too many entries: not all are listed");
    if (listing.presetLimitReached)
        notes.add ("Only the first " + countOf (maxPresets, "preset") + " are listed");

    if (! notes.isEmpty())
        menu.addSeparator();
    // Greyed, so never chosen; their ids lie past every preset's.
    for (int i = 0; i < notes.size(); ++i)
        menu.addItem (firstId + maxPresets + i, notes[i], false, false);
}

bool PresetFolderMenu::lists (const std::vector<ZuFilePath>& files, const juce::String& path)
{
    const ZuFilePath wanted (path.toStdString());
    return ! wanted.isEmpty() && std::find (files.begin(), files.end(), wanted) != files.end();
}

int PresetFolderMenu::arrowIndex (bool next, const juce::String& currentPath, const std::vector<ZuFilePath>& files)
{
    const auto n = (int) files.size();

    // Returning here also keeps the modulo below from dividing by zero.
    if (n == 0)
        return -1;

    // Previous without a current preset gives index 3 of 5 files, and 0 when there is only one.
    if (currentPath.isEmpty())
        return next ? 0 : juce::jmax (0, n - 2);

    const auto found = std::find (files.begin(), files.end(), ZuFilePath (currentPath.toStdString()));
    if (found == files.end())
        return 0;

    const auto i = (int) (found - files.begin());
    // Of three files, next from index 2 gives 0 and previous from 0 gives 2.
    return next ? (i + 1) % n : (i == 0 ? n - 1 : i - 1);
}

juce::File PresetFolderMenu::listedFile (const std::vector<ZuFilePath>& files, int index)
{
    // Also catches the -1 that arrowIndex returns for an empty list.
    if (! juce::isPositiveAndBelow (index, (int) files.size()))
        return {};
    auto file = files[(size_t) index].toFile();
    // Checked again because the file may have been removed since the folder was scanned.
    return file.existsAsFile() ? file : juce::File();
}

juce::File PresetFolderMenu::fileOf (const juce::String& path)
{
    return ZuFilePath (path.toStdString()).toFile();
}

juce::String PresetFolderMenu::notLoadedReason (const juce::File& file, const juce::String& refusal)
{
    return "\"" + ZuFilePath::of (file).text() + "\" is not a preset file that can be read (" + refusal + ").";
}

/*
 * Turns a preset folder into a popup menu plus a parallel list of paths, and works out which entry
 * an arrow button steps to. Menu ids and list positions advance together, so an id minus firstId
 * is an index into the list. Folders are compared by their resolved paths, so links do not list
 * the same presets twice.
 */
#include "gui/foundation/UnitPresetFiles.h"

#include <filesystem>

namespace
{
juce::String canonicalPath (const juce::File& f)
{
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical (f.getFullPathName().toStdString(), error);
    // If the path cannot be resolved, the plain full path stands in, so the folder is still
    // listed.
    return error ? f.getFullPathName() : juce::String (path.string());
}

/** Subfolders that are the preset folder, one of its ancestors or a folder listed already,
    reached again through a link, are left out: each would list presets a second time. */
juce::Array<juce::File> withoutLinkedRepeats (const juce::File& root, const juce::Array<juce::File>& folders)
{
    const juce::File canonicalRoot (canonicalPath (root));
    juce::StringArray seen;
    juce::Array<juce::File> kept;

    for (const auto& folder : folders)
    {
        const auto canonical = canonicalPath (folder);
        // With root /p, a link to /p or to / is dropped here, and so is a second path to an
        // already listed /p/A.
        if (canonicalRoot == juce::File (canonical) || canonicalRoot.isAChildOf (juce::File (canonical))
            || seen.contains (canonical))
            continue;
        seen.add (canonical);
        kept.add (folder);
    }
    return kept;
}

juce::Array<juce::File> sorted (juce::Array<juce::File> files)
{
    files.sort();
    return files;
}

void addPresetItems (juce::PopupMenu& menu, const juce::Array<juce::File>& presets,
                     const juce::String& currentPath, juce::StringArray& files, int firstId)
{
    for (const auto& file : presets)
    {
        const auto path = file.getFullPathName();
        // The id is taken before the path is added: with firstId 100 and three files listed, this
        // item is 103 and its path lands at index 3.
        menu.addItem (firstId + files.size(), file.getFileNameWithoutExtension(), true, path == currentPath);
        files.add (path);
    }
}
} // namespace

void UnitPresetFiles::scan (juce::PopupMenu& menu, const juce::File& folder, const juce::String& extension,
                            const juce::String& currentPath, juce::StringArray& files, int firstId)
{
    files.clear();

    if (! folder.isDirectory())
        return;

    const auto pattern = "*" + extension;
    constexpr auto links = juce::File::FollowSymlinks::noCycles;

    // Sorting comes before filtering, so of several paths to one folder the first in sort order
    // stays.
    const auto subfolders = withoutLinkedRepeats (folder, sorted (folder.findChildFiles (juce::File::findDirectories
                                                                                             | juce::File::ignoreHiddenFiles,
                                                                                         true, "*", links)));
    for (const auto& sub : subfolders)
    {
        juce::PopupMenu subMenu;
        addPresetItems (subMenu, sorted (sub.findChildFiles (juce::File::findFiles, false, pattern, links)),
                        currentPath, files, firstId);
        menu.addSubMenu (sub.getFileName(), subMenu, true);
    }

    addPresetItems (menu, sorted (folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles,
                                                         false, pattern, links)),
                    currentPath, files, firstId);
}

int UnitPresetFiles::arrowIndex (bool next, const juce::String& currentPath, const juce::StringArray& files)
{
    const auto n = files.size();

    if (n == 0)
        return -1;

    // Previous with five files gives 3; with one file, -1 is raised to 0.
    if (currentPath.isEmpty())
        return next ? 0 : juce::jmax (0, n - 2);

    const auto i = files.indexOf (currentPath);
    if (i < 0)
        return 0;

    // With three files, next from 2 gives 0 and previous from 0 gives 2.
    return next ? (i + 1) % n : (i == 0 ? n - 1 : i - 1);
}

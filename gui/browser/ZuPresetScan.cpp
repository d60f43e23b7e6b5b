#include "gui/browser/ZuPresetScan.h"
#include "model/ZuXmlGuard.h"

#include <cstdlib>

namespace
{
/** The folder's path with every symbolic link resolved; empty when it cannot be resolved. */
juce::String canonicalPath (const juce::File& folder)
{
    std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (folder.getFullPathName().toRawUTF8(), nullptr),
                                                           &std::free);
    return resolved != nullptr ? juce::String::fromUTF8 (resolved.get()) : juce::String();
}

void sortByFullPath (juce::Array<juce::File>& files)
{
    // Code point order of the whole path, upper case before lower case.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compare (b.getFullPathName()) < 0; });
}
}

void ZuPresetScan::scan (const juce::File& root, ZuPresetDataBaseData& holder)
{
    juce::Array<juce::File> folders;

    if (root.isDirectory())
    {
        juce::StringArray openFolders { canonicalPath (root) };
        collectFolders (root, openFolders, folders);
        sortByFullPath (folders);
    }

    std::vector<ZuPresetDataBaseRow> rows;
    int nextRowId = 0;

    for (const auto& folder : folders)
    {
        for (const auto& file : presetFilesOf (folder))
        {
            ZuPresetDataBaseRow row;
            if (! readRow (file, row))
                continue;

            row.rowId = nextRowId++;
            rows.push_back (std::move (row));
        }
    }

    holder.folders = std::move (folders);
    holder.rows = std::move (rows);
}

void ZuPresetScan::collectFolders (const juce::File& folder, juce::StringArray& openFolders,
                                   juce::Array<juce::File>& result)
{
    const auto children = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false, "*",
                                                 juce::File::FollowSymlinks::yes);

    for (const auto& child : children)
    {
        // A link back to a folder that is being walked would repeat it without end.
        const auto canonical = canonicalPath (child);
        if (canonical.isEmpty() || openFolders.contains (canonical))
            continue;

        result.add (child);
        openFolders.add (canonical);
        collectFolders (child, openFolders, result);
        openFolders.remove (openFolders.size() - 1);
    }
}

juce::Array<juce::File> ZuPresetScan::presetFilesOf (const juce::File& folder)
{
    // The framework's own wildcard match ignores case here, so the extension is checked apart.
    auto files = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*");
    files.removeIf ([] (const juce::File& f) { return ! f.getFileName().endsWith (presetExtension); });
    sortByFullPath (files);
    return files;
}

bool ZuPresetScan::readRow (const juce::File& file, ZuPresetDataBaseRow& row)
{
    // The whole document is parsed: a file cut short must not pass as a preset.
    const auto element = vantor::parseXmlFileFromOutside (file);

    if (element == nullptr || ! element->hasTagName (presetRootTag))
        return false;

    row.folder = file.getParentDirectory().getFileName();
    row.category = element->getIntAttribute ("preset_cate", 100000);
    row.author = element->getStringAttribute ("preset_author");
    row.rating = element->getIntAttribute ("preset_rating", 400003);
    row.name = file.getFileNameWithoutExtension();
    row.file = file;
    return true;
}

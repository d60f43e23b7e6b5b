#include "gui/RackCommon.h"

namespace RackCommon
{
juce::StringArray chainTokens (const juce::String& text, int prefixLength)
{
    auto tokens = juce::StringArray::fromTokens (text.substring (prefixLength), " \t\r\n", {});
    tokens.removeEmptyStrings();
    return tokens;
}

int tokenValue (const juce::String& token)
{
    constexpr juce::int64 cap = 1000000;
    return (int) juce::jlimit (-cap, cap, token.getLargeIntValue());
}

void addPresetFilesToMenu (juce::PopupMenu& menu, const juce::File& root, const juce::String& extension,
                           const juce::String& currentPath, int firstId, juce::StringArray& paths)
{
    paths.clear();
    if (! root.isDirectory())
        return;

    auto byPath = [] (const juce::File& a, const juce::File& b) { return a.getFullPathName().compare (b.getFullPathName()) < 0; };
    auto presetsIn = [&] (const juce::File& dir, bool includeHidden)
    {
        juce::Array<juce::File> kept;
        for (const auto& f : dir.findChildFiles (juce::File::findFiles, false, "*" + extension, juce::File::FollowSymlinks::no))
            if (f.getFileName().endsWith (extension) && (includeHidden || ! f.isHidden()))
                kept.add (f);
        std::sort (kept.begin(), kept.end(), byPath);
        return kept;
    };
    auto addEntry = [&] (juce::PopupMenu& m, const juce::File& f)
    {
        m.addItem (firstId + paths.size(), f.getFileNameWithoutExtension(), true, f.getFullPathName() == currentPath);
        paths.add (f.getFullPathName());
    };

    juce::Array<juce::File> folders;
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findDirectories))
    {
        // A folder below a hidden one is hidden as well.
        bool hidden = false;
        for (auto f = entry.getFile(); f != root && f.exists(); f = f.getParentDirectory())
            hidden = hidden || f.getFileName().startsWithChar ('.') || f.isHidden();
        if (! hidden)
            folders.add (entry.getFile());
    }
    std::sort (folders.begin(), folders.end(), byPath);

    for (const auto& dir : folders)
    {
        juce::PopupMenu sub;
        for (const auto& f : presetsIn (dir, true))
            addEntry (sub, f);
        menu.addSubMenu (dir.getFileName(), sub, sub.getNumItems() > 0);
    }
    for (const auto& f : presetsIn (root, false))
        addEntry (menu, f);
}

bool writeXmlThroughTemporary (const juce::XmlElement& xml, const juce::File& file)
{
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() || ! folder.hasWriteAccess())
        return false;
    juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);
    if (! xml.writeTo (temp.getFile()))
        return false;
    return temp.overwriteTargetFileWithTemporary();
}

bool isChosenFolder (const juce::File& folder)
{
    return folder != juce::File() && folder.getFullPathName().isNotEmpty();
}
}

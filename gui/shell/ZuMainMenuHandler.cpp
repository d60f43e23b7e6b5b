#include "gui/shell/ZuMainMenuHandler.h"

#include "model/ZuFolderWalk.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include <sys/stat.h>

namespace
{
// The handler starts with this many empty entries, which stand for no file until the first
// build of the preset menu.
constexpr size_t initialEmptyEntries = 1000;

constexpr float pluginMenuWidthFactor = 0.23f, pluginMenuItemHeightFactor = 0.035f;
constexpr int pluginMenuMaxColumns = 16;
constexpr float presetMenuWidthFactor = 0.03f, presetMenuItemHeightFactor = 0.025f;
constexpr int presetMenuMaxColumns = 8, presetMenuMinColumns = 1;

// Preset files end in it, in any letter case.
constexpr std::string_view presetExtension = ".vantor";

bool hasPresetExtension (std::string_view name)
{
    if (name.size() <= presetExtension.size())
        return false;
    const auto end = name.substr (name.size() - presetExtension.size());
    return std::equal (end.begin(), end.end(), presetExtension.begin(),
                       [] (char a, char b) { return (a >= 'A' && a <= 'Z' ? (char) (a - 'A' + 'a') : a) == b; });
}

/** The bytes of the folder a root setting names, without trailing "/" (bar the root's own). */
std::string folderBytes (const juce::String& setting)
{
    auto bytes = setting.toStdString();
    while (bytes.size() > 1 && bytes.back() == '/')
        bytes.pop_back();
    return bytes;
}

juce::String countOf (int n, const char* what)
{
    return juce::String (n) + " " + what + (n == 1 ? "" : "s");
}
} // namespace

/** The folders the walk found, as the tree the menu mirrors: each folder's sub-folders, in the
    order of their paths' bytes. The walk builds every folder's path from the folder it was found
    in, so that folder is the one its path names without its last part. */
struct ZuMainMenuHandler::FolderTree
{
    explicit FolderTree (std::vector<ZuFolderWalk::Folder> walked) : folders (std::move (walked)), subFolders (folders.size())
    {
        std::unordered_map<std::string_view, size_t> indexOfPath;
        for (size_t i = 0; i < folders.size(); ++i)
            indexOfPath.emplace (folders[i].path, i);
        for (size_t i = 1; i < folders.size(); ++i)
            if (const auto above = indexOfPath.find (ZuFilePath (folders[i].path).parent().getBytes()); above != indexOfPath.end())
                subFolders[above->second].push_back (i);
        for (auto& list : subFolders)
            std::sort (list.begin(), list.end(), [this] (size_t a, size_t b) { return folders[a].path < folders[b].path; });
    }

    std::vector<ZuFolderWalk::Folder> folders;   // the root first
    std::vector<std::vector<size_t>> subFolders;
};

const std::array<const char*, ZuMainMenuHandler::numColourSchemes> ZuMainMenuHandler::colourSchemeNames {
    "Default", "Dark & Blue", "Dark & GreenYellow", "Dark & Purple", "Retro", "Brown", "Grey",
    "Light & Green", "Light & Pink", "DarkBlue", "DarkBlue2", "DarkRed", "Green & Purple", "Purple",
    "Deep Green", "Pink", "Desert", "Wisteria", "Black"
};

ZuMainMenuHandler::ZuMainMenuHandler()
    : presetPaths (initialEmptyEntries)
{
}

ZuMainMenuHandler::~ZuMainMenuHandler() = default;

void ZuMainMenuHandler::menuItemSelected (int) {}

//==============================================================================
juce::PopupMenu ZuMainMenuHandler::getMyPluginPopupMenu (int scheme, int windowWidth) const
{
    juce::PopupMenu menu;
    menu.addItem (initialiseAllId, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (setPresetFolderId, "Set Preset Folder Location");
    menu.addItem (openPresetFolderId, "Open Preset Folder");
    menu.addSeparator();

    juce::PopupMenu schemes;
    for (int s = 0; s < numColourSchemes; ++s)
        schemes.addItem (firstColourSchemeId + s, colourSchemeNames[(size_t) s], true, s == scheme);
    menu.addSubMenu ("Color Mode", schemes);
    menu.addSeparator();

    // A step is the current one when the window has exactly the width that step sets (the
    // editor's single-precision rule); a size dragged in between marks none.
    juce::PopupMenu sizes;
    for (int step = 0; step < numResizeSteps; ++step)
    {
        const auto scale = (float) step * 0.1f + 0.5f;
        const bool current = windowWidth > 0 && (int) ((float) baseWidth * scale) == windowWidth;
        sizes.addItem (firstResizeId + step, juce::String (50 + 10 * step) + "%", true, current);
    }
    menu.addSubMenu ("Resize", sizes);
    menu.addSeparator();

    menu.addItem (resetWindowSizeId, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (firstLinkId, "Visit Vornik");
    menu.addItem (firstLinkId + 1, "Go to Manual Page");
    menu.addItem (firstLinkId + 2, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutId, "About");
    return menu;
}

juce::PopupMenu::Options ZuMainMenuHandler::pluginMenuOptions (juce::Rectangle<int> area, juce::Component* button,
                                                               juce::Component* parent)
{
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) ((float) area.getWidth() * pluginMenuWidthFactor))
        .withStandardItemHeight ((int) ((float) area.getHeight() * pluginMenuItemHeightFactor))
        .withMaximumNumColumns (pluginMenuMaxColumns)
        .withTargetComponent (button)
        .withParentComponent (parent);
}

juce::PopupMenu::Options ZuMainMenuHandler::presetMenuOptions (juce::Rectangle<int> area, juce::Component* button)
{
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) ((float) area.getWidth() * presetMenuWidthFactor))
        .withStandardItemHeight ((int) ((float) area.getHeight() * presetMenuItemHeightFactor))
        .withMaximumNumColumns (presetMenuMaxColumns)
        .withMinimumNumColumns (presetMenuMinColumns)
        .withTargetComponent (button);
}

void ZuMainMenuHandler::openMyPluginMenu (juce::Rectangle<int> area, juce::Component* button, int scheme,
                                          juce::Component* parent)
{
    if (parent == nullptr)
        return;

    showMenu (getMyPluginPopupMenu (scheme, area.getWidth()), pluginMenuOptions (area, button, parent));
}

void ZuMainMenuHandler::openMyPresetMenu (juce::Rectangle<int> area, juce::Component* button, const juce::String& root,
                                          const ZuFilePath& current, juce::Component* parent)
{
    if (parent == nullptr || root.isEmpty())
        return;

    showMenu (getMyPresetPopupMenu (root, current), presetMenuOptions (area, button));
}

void ZuMainMenuHandler::showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options)
{
    menu.showMenuAsync (options, [handler = juce::WeakReference<ZuMainMenuHandler> (this)] (int id)
    {
        // 0: dismissed without a choice, or because its button went away.
        if (id > 0 && handler != nullptr)
            handler->menuItemSelected (id);
    });
}

//==============================================================================
void ZuMainMenuHandler::addFolderToMenu (juce::PopupMenu& menu, const FolderTree& tree, size_t index,
                                         const ZuFilePath& current, bool withOwnFiles)
{
    for (const auto sub : tree.subFolders[index])
    {
        juce::PopupMenu subMenu;
        addFolderToMenu (subMenu, tree, sub, current, true);
        menu.addSubMenu (ZuFilePath (tree.folders[sub].path).nameText(), std::move (subMenu), true);
    }

    if (! withOwnFiles)
        return;

    // The walk keeps every name with the extension that is no folder: a link to nothing, a FIFO
    // or a folder of that name is no preset file.
    const ZuFilePath folder (tree.folders[index].path);
    for (const auto& name : tree.folders[index].names)
    {
        auto file = folder.child (name);
        struct stat info {};
        if (::stat (file.c_str(), &info) != 0 || ! S_ISREG (info.st_mode))
            continue;
        if ((int) presetPaths.size() >= maxPresets)
        {
            presetLimitReached = true;
            return;
        }

        const bool tick = ! tickPlaced && file == current;
        tickPlaced = tickPlaced || tick;
        menu.addItem ((int) presetPaths.size() + 1, file.stemText(), true, tick);
        presetPaths.push_back (std::move (file));
    }
}

void ZuMainMenuHandler::rebuildPresetList (juce::PopupMenu& menu, const juce::String& root, const ZuFilePath& current,
                                           bool withRootFiles)
{
    presetPaths.clear();
    tickPlaced = false;
    presetLimitReached = false;

    if (! juce::File::isAbsolutePath (root))
        return;

    // The setting's text names the folder by its bytes: a path the user chose or typed. The
    // walk is the one every preset menu and the browser read folders with: names by their
    // bytes, each real folder once whichever links lead to it, within limits.
    ZuFolderWalk walk ({ maxFolders, maxEntries }, [] (std::string_view name) { return hasPresetExtension (name); });
    auto walked = walk.walk (folderBytes (root));
    if (walked.empty())
        return;

    const FolderTree tree (std::move (walked));
    addFolderToMenu (menu, tree, 0, current, withRootFiles);

    juce::StringArray notes;
    if (walk.reachedFolderLimit())
        notes.add ("Only the first " + countOf (maxFolders, "folder") + " are listed");
    else if (walk.wasCutShort())
        notes.add ("The folder holds too many entries: not all are listed");
    if (presetLimitReached)
        notes.add ("Only the first " + countOf (maxPresets, "preset") + " are listed");

    if (! notes.isEmpty())
        menu.addSeparator();
    // Greyed, so never chosen; their ids lie past every preset's.
    for (int i = 0; i < notes.size(); ++i)
        menu.addItem (maxPresets + 1 + i, notes[i], false, false);
}

juce::PopupMenu ZuMainMenuHandler::getMyPresetPopupMenu (const juce::String& root, const ZuFilePath& current)
{
    // Files lying directly in the root are not offered: the root holds the library's folders.
    juce::PopupMenu menu;
    rebuildPresetList (menu, root, current, false);
    return menu;
}

int ZuMainMenuHandler::presetSelectArrow (bool next, const ZuFilePath& current, const juce::String& root,
                                          const juce::String& restoredName, const ZuFilePath& restoredFile)
{
    getMyPresetPopupMenu (root, current);
    const int n = (int) presetPaths.size();

    auto from = current;
    if (from.isEmpty() && restoredName.isNotEmpty())
    {
        // The name as the load made it: the file name without extension, as text.
        const auto named = [&restoredName] (const ZuFilePath& path) { return path.stemText() == restoredName; };
        if (! restoredFile.isEmpty() && named (restoredFile)
            && std::find (presetPaths.begin(), presetPaths.end(), restoredFile) != presetPaths.end())
            from = restoredFile;
        else if (const auto first = std::find_if (presetPaths.begin(), presetPaths.end(), named); first != presetPaths.end())
            from = *first;
    }

    if (from.isEmpty())
        return next ? 1 : n;
    if (n == 0)
        return 0;

    const auto found = std::find (presetPaths.begin(), presetPaths.end(), from);
    const int i = (int) std::distance (presetPaths.begin(), found);

    if (next)
        return i + 1 < n ? i + 2 : 1;
    return i > 0 ? i : n;
}

juce::File ZuMainMenuHandler::getFileForLoadingPreset (int id, ZuFilePath& path, const juce::String& root)
{
    if (presetPaths.empty())
    {
        // The listing behind an id the editor kept from before: the menu's files first, then
        // those lying in the root itself.
        juce::PopupMenu unused;
        rebuildPresetList (unused, root, path, true);
    }

    if (id < 1 || id > (int) presetPaths.size())
        return {};

    const auto& listed = presetPaths[(size_t) id - 1];
    struct stat info {};
    if (listed.isEmpty() || listed.getBytes().front() != '/' || ::stat (listed.c_str(), &info) != 0 || ! S_ISREG (info.st_mode))
        return {};

    path = listed;
    return listed.toFile();
}

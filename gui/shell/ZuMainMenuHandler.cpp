#include "gui/shell/ZuMainMenuHandler.h"

#include "model/ZuTextGuard.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include <dirent.h>
#include <sys/stat.h>

namespace
{
// Nothing below a preset root is nested this deep; the limit only ends pathological trees.
constexpr size_t maxFolderDepth = 32;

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

/** The sub-folders (`folders`) or the preset files of `folder`, hidden ones left out, sorted by
    the bytes of their paths; links are followed. Read by bytes: the framework's listing makes
    each name a string by walking it as UTF-8. */
std::vector<ZuFilePath> sortedChildren (const ZuFilePath& folder, bool folders)
{
    std::vector<ZuFilePath> found;
    DIR* dir = ::opendir (folder.c_str());
    if (dir == nullptr)
        return found;

    while (const auto* entry = ::readdir (dir))
    {
        const std::string_view name (entry->d_name);
        if (name.empty() || name.front() == '.')   // hidden, and "." and ".."
            continue;

        auto path = folder.child (name);
        struct stat info {};
        if (::stat (path.c_str(), &info) != 0)
            continue;
        if (folders ? S_ISDIR (info.st_mode) : (S_ISREG (info.st_mode) && hasPresetExtension (name)))
            found.push_back (std::move (path));
    }
    ::closedir (dir);

    std::sort (found.begin(), found.end());
    return found;
}

/** The folder's path with every symbolic link resolved, so that two names of one folder compare
    equal. */
std::string realPathOf (const ZuFilePath& folder)
{
    std::error_code error;
    const auto real = std::filesystem::canonical (folder.getBytes(), error);
    return error ? folder.getBytes() : real.string();
}
} // namespace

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
void ZuMainMenuHandler::addFolderToMenu (juce::PopupMenu& menu, const ZuFilePath& folder, const ZuFilePath& current,
                                         bool withOwnFiles, std::vector<std::string>& ancestors)
{
    // Presets are read through symbolic links, but a link back up the tree would list the same
    // folders forever.
    auto realPath = realPathOf (folder);
    if (std::find (ancestors.begin(), ancestors.end(), realPath) != ancestors.end() || ancestors.size() >= maxFolderDepth)
        return;

    ancestors.push_back (std::move (realPath));

    for (const auto& sub : sortedChildren (folder, true))
    {
        juce::PopupMenu subMenu;
        addFolderToMenu (subMenu, sub, current, true, ancestors);
        menu.addSubMenu (sub.nameText(), subMenu, true);
    }

    if (withOwnFiles)
    {
        for (auto& file : sortedChildren (folder, false))
        {
            const bool tick = ! tickPlaced && file == current;
            tickPlaced = tickPlaced || tick;
            menu.addItem ((int) presetPaths.size() + 1, file.stemText(), true, tick);
            presetPaths.push_back (std::move (file));
        }
    }

    ancestors.pop_back();
}

void ZuMainMenuHandler::rebuildPresetList (juce::PopupMenu& menu, const juce::String& root, const ZuFilePath& current,
                                           bool withRootFiles)
{
    presetPaths.clear();
    tickPlaced = false;

    if (! juce::File::isAbsolutePath (root))
        return;

    // The setting's text names the folder: a path the user chose or typed.
    const ZuFilePath rootFolder (root.toStdString());
    struct stat info {};
    if (::stat (rootFolder.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return;

    std::vector<std::string> ancestors;
    addFolderToMenu (menu, rootFolder, current, withRootFiles, ancestors);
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

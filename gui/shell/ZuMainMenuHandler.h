#pragma once

#include "gui/foundation/PresetFolderMenu.h"
#include "model/ZuFilePath.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <string>
#include <vector>

/** Builds and shows the editor's plug-in menu and preset menu, and keeps the list of preset
    files behind the preset menu. A preset file is named by its menu id: 1 for the first listed
    file, valid until the list is built again. Every choice of either menu arrives at
    menuItemSelected, which the editor overrides. Message thread only.

    Preset files are listed, compared and handed out by the bytes of their paths (ZuFilePath),
    as the preset browser keeps them: a name from an old archive or another locale need not be
    UTF-8, and only the menu's texts are made from it (U+FFFD where its bytes are no text).
    Folders are read through ZuFolderWalk, as every other preset menu and the browser read
    them: each real folder once, at its own place, whichever links lead to it. */
class ZuMainMenuHandler
{
public:
    ZuMainMenuHandler();
    virtual ~ZuMainMenuHandler();

    /** Called with the id of the chosen item when a menu closes with a choice (id > 0). */
    virtual void menuItemSelected (int id);

    //== ids of the plug-in menu's commands
    static constexpr int commandIdBase = 100000000;
    static constexpr int initialiseAllId = commandIdBase + 3;
    static constexpr int setPresetFolderId = commandIdBase + 6;
    static constexpr int openPresetFolderId = commandIdBase + 7;
    static constexpr int firstLinkId = commandIdBase + 8;        // three links, 8 to 10
    static constexpr int aboutId = commandIdBase + 13;
    static constexpr int resetWindowSizeId = commandIdBase + 14;
    static constexpr int firstResizeId = commandIdBase + 19;     // 50 % to 200 % in steps of 10
    static constexpr int firstColourSchemeId = commandIdBase + 35;
    static constexpr int numResizeSteps = 16;
    static constexpr int numColourSchemes = 19;

    /** The text of colour scheme 0..18 as the menu shows it. */
    static const std::array<const char*, numColourSchemes> colourSchemeNames;

    /** The plug-in menu with colour scheme `scheme` (0..18) ticked, and the size whose window is
        `windowWidth` pixels wide (none when the window has some size in between, or when 0). */
    juce::PopupMenu getMyPluginPopupMenu (int scheme, int windowWidth = 0) const;

    /** Width of the window at 100 %, the base of the "Resize" steps. */
    static constexpr int baseWidth = 1204;

    /** Options of the plug-in menu for an editor of bounds `area`: sized from the editor,
        opened under `button` inside `parent`. */
    static juce::PopupMenu::Options pluginMenuOptions (juce::Rectangle<int> area, juce::Component* button,
                                                       juce::Component* parent);

    /** Options of the preset menu: sized from the editor, opened under `button` as a window of
        its own (it can be taller than the editor). */
    static juce::PopupMenu::Options presetMenuOptions (juce::Rectangle<int> area, juce::Component* button);

    /** Shows the plug-in menu asynchronously; does nothing without a parent. */
    void openMyPluginMenu (juce::Rectangle<int> area, juce::Component* button, int scheme, juce::Component* parent);

    /** Rebuilds the preset list from the folder tree under `root` and returns the preset menu;
        the item whose full path is `current` is ticked. */
    juce::PopupMenu getMyPresetPopupMenu (const juce::String& root, const ZuFilePath& current);

    /** Shows the preset menu asynchronously; does nothing without a parent or a root folder. */
    void openMyPresetMenu (juce::Rectangle<int> area, juce::Component* button, const juce::String& root,
                           const ZuFilePath& current, juce::Component* parent);

    /** Rebuilds the list and returns the menu id of the preset after (`next`) or before
        `current`, wrapping at both ends, or 0 when there is none. Without a current file, a
        `restoredName` (the preset a restored state names) steps from the listed file of that
        name: `restoredFile` when it is listed under that name, else the first in menu order. */
    int presetSelectArrow (bool next, const ZuFilePath& current, const juce::String& root,
                           const juce::String& restoredName = {}, const ZuFilePath& restoredFile = {});

    /** The existing preset file with menu id `id` (made from its path's bytes), its full path
        stored in `path`; an empty file (and `path` untouched) when the id is stale or the file
        has gone. */
    juce::File getFileForLoadingPreset (int id, ZuFilePath& path, const juce::String& root);

    /** Full paths of the listed preset files; menu id n is at position n - 1. */
    const std::vector<ZuFilePath>& getPresetPaths() const noexcept { return presetPaths; }

    /** The preset menu's bounds, those of the racks' and units' menus: it is read while the
        user waits. A greyed line at its end says when one was reached. */
    static constexpr int maxFolders = PresetFolderMenu::maxFolders, maxEntries = PresetFolderMenu::maxEntries,
                         maxPresets = PresetFolderMenu::maxPresets;

    /** Targets of the three link items; never shown. */
    std::array<juce::HyperlinkButton, 3> linkButtons;

private:
    struct FolderTree;

    /** Fills `menu` with a sub-menu per sub-folder of the tree's folder `index` (recursively)
        and then, when `withOwnFiles`, the folder's own preset files. */
    void addFolderToMenu (juce::PopupMenu& menu, const FolderTree& tree, size_t index, const ZuFilePath& current,
                          bool withOwnFiles);

    void rebuildPresetList (juce::PopupMenu& menu, const juce::String& root, const ZuFilePath& current,
                            bool withRootFiles);

    void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options);

    std::vector<ZuFilePath> presetPaths;
    bool tickPlaced = false;
    bool presetLimitReached = false;   // the last build stopped at maxPresets

    // A menu may answer after the editor has gone; its callback holds a weak reference.
    JUCE_DECLARE_WEAK_REFERENCEABLE (ZuMainMenuHandler)
    JUCE_DECLARE_NON_COPYABLE (ZuMainMenuHandler)
};

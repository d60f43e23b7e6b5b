#pragma once

#include "model/ZuFilePath.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The file side of the racks', the units' and the envelope shapes' presets: listing a preset
    folder into a menu and choosing the preset an arrow steps to (saving goes through
    PresetSaveFlow). The folder is read as the preset browser reads the library (ZuFolderWalk):
    by the bytes of its names, each real folder once whatever links lead to it, within limits.
    Files are kept by the bytes of their paths, so a name that is no UTF-8 is shown with U+FFFD
    and still loads. Message thread. */
class PresetFolderMenu
{
public:
    /** The walk's bounds: a menu is read while the user waits, and no menu of more is usable. */
    static constexpr int maxFolders = 1000, maxEntries = 200000, maxPresets = 5000;

    /** Lists the presets of the folder the setting `folder` names into `menu` and their paths
        into `files` (cleared first): a sub-menu for each folder below it at any depth (hidden
        ones left out, ordered by path, named by their last path component, holding the files
        directly in them, greyed when it holds none), then the folder's own presets. Item ids
        run from firstId in the order of `files`; the preset at currentPath (its bytes) is
        ticked wherever it stands. A name that a load would refuse (not a regular file, larger
        than a preset may be, a link to nothing) is no item: a greyed line at the end counts
        them and says why the first was left out. A greyed line also says when a limit ended
        the listing, or why a folder that is there could not be read. A missing folder adds
        nothing. */
    static void scan (juce::PopupMenu& menu, const juce::String& folder, const juce::String& extension,
                      const juce::String& currentPath, std::vector<ZuFilePath>& files, int firstId);

    /** Whether `files` holds the path whose bytes `path` holds. */
    static bool lists (const std::vector<ZuFilePath>& files, const juce::String& path);

    /** The file of `files` at `index` when it is there (made from its path's bytes), else none. */
    static juce::File listedFile (const std::vector<ZuFilePath>& files, int index);

    /** The file a path kept as text names, by its bytes (none for an empty path). */
    static juce::File fileOf (const juce::String& path);

    /** Why a listed file was not loaded, for the message window: its path as text and the
        load's `refusal`. */
    static juce::String notLoadedReason (const juce::File& file, const juce::String& refusal);

    /** The index of `files` that the next (or previous) arrow loads, or -1 for none. From the
        current preset it steps and wraps; a current preset outside the list goes to the first;
        without one, next loads the first and previous the second-to-last (the only one when
        there is one). */
    static int arrowIndex (bool next, const juce::String& currentPath, const std::vector<ZuFilePath>& files);
};

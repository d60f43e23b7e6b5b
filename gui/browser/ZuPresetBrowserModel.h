#pragma once

#include "gui/browser/ZuListBoxModel.h"
#include "gui/browser/ZuPresetDataBaseData.h"
#include "gui/browser/ZuPresetManagerData.h"

#include <array>
#include <memory>
#include <optional>

/** Everything of the preset browser that is not drawn: the rows of its five lists, the
    selections of the four filter lists, the filtering behind the Preset list and the scan.
    The browser component binds its lists to the list models, hands every click or key of a
    filter list to filterRowClicked and shows the selections this model keeps.

    Filtering: row 0 of every filter list is "All" and narrows nothing; within one list the
    selected rows are alternatives, across the lists all must pass. The Preset list shows the
    passing presets sorted by name without regard to case.

    Message thread only. The database lock is held by a whole rescan; the active-tag lock
    inside ZuPresetManagerData may be taken while it is held, never the other way round. */
class ZuPresetBrowserModel
{
public:
    /** presetInfo: the state tree carrying the current preset's "preset_*" properties; holder:
        the processor-held database, which outlives every browser. */
    ZuPresetBrowserModel (juce::ValueTree presetInfo, ZuPresetDataBaseData& holder);

    /** A new browser: scans root when the holder holds no rows yet, otherwise rebuilds the
        lists from the holder and its stored selections without touching the disk. Returns
        whether it scanned. */
    bool restoreOrScan (const juce::File& root);

    /** Rescans the library below root and rebuilds every list. The filter lists keep their
        selections by row number; the stored selections stay as they are. */
    void rescan (const juce::File& root);

    /** A click or key in filter list kind (0 to 3) has left that list with listSelection, and
        lastRowSelected is the list's last selected row (-1 when that row is not selected).
        Applies the "All" rule, narrows the Preset list, stores the selection in the holder for
        later browsers and returns the selection the list must show. The Preset list's kind
        changes nothing; another kind only rebuilds the Preset list. */
    juce::SparseSet<int> filterRowClicked (int kind, juce::SparseSet<int> listSelection, int lastRowSelected);

    /** The selection that filter list kind shows (empty for other kinds). */
    juce::SparseSet<int> getSelection (int kind) const;

    /** The rows of list kind 0 to 4 (kind 4 for anything else). */
    ZuListBoxModel& getListModel (int kind);

    /** Row of the Preset list holding the current preset; -1 when none does. When the library
        holds currentFile, that file's own row (several folders may hold presets of one name);
        otherwise the first displayed row named "preset_name" exactly. */
    int getCurrentPresetRow (const juce::File& currentFile = {}) const;

    /** The database row with that row id, when there is one. */
    std::optional<ZuPresetDataBaseRow> findRow (int rowId) const;

    /** Makes a row the current preset's metadata: sets "preset_name", "preset_author",
        "preset_cate", "preset_rating" and "preset_folder", in this order, without undo. Call it
        only once the row's file has been loaded. */
    void writePresetInfo (const ZuPresetDataBaseRow& row);

    /** Held by a whole rescan; an edit of a preset file holds it too, so a rename and a rescan
        cannot interleave. */
    juce::CriticalSection& getDataBaseLock() noexcept { return dataBaseLock; }

private:
    void updateSubDataBase();
    void updateActiveItemList (int kind, const juce::SparseSet<int>& selection);
    void updatePresetSearchTag();
    void updateActivePresetList();
    void rebuildFilteredLists();

    juce::ValueTree presetInfo;
    ZuPresetDataBaseData& holder;
    std::array<std::unique_ptr<ZuListBoxModel>, 5> listModels;
    std::array<juce::SparseSet<int>, ZuPresetManagerData::numFilterLists> selections;
    ZuPresetManagerData activeTags;
    juce::CriticalSection dataBaseLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPresetBrowserModel)
};

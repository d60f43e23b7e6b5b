#pragma once

#include "gui/browser/ZuListBoxModel.h"
#include "model/ZuPresetDataBaseData.h"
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

    Scans run on a thread of their own; a timer of this model takes what they found on the
    message thread, so the editor never waits for the disk. A scan shows its result at once
    when it ends within showPartialAfterMs; a longer one shows what it has found so far every
    partialIntervalMs, so a large library fills the lists as it is read. Until then the lists
    show what they showed before.

    Message thread only. The database lock is held while the lists are rebuilt from a scan;
    the active-tag lock inside ZuPresetManagerData may be taken while it is held, never the
    other way round. */
class ZuPresetScan;

class ZuPresetBrowserModel : private juce::Timer
{
public:
    /** presetInfo: the state tree carrying the current preset's "preset_*" properties; holder:
        the processor-held database, which outlives every browser. */
    ZuPresetBrowserModel (juce::ValueTree presetInfo, ZuPresetDataBaseData& holder);
    /** Stops a running scan and waits for its thread (one file system call at most). */
    ~ZuPresetBrowserModel() override;

    /** A new browser: starts a scan of root when the holder holds no rows yet or its last scan
        did not end, and rebuilds the lists from the holder and its stored selections. Returns
        whether it started a scan. */
    bool restoreOrScan (const juce::File& root);

    /** Starts a new scan of the library below root (a running one stops first); every list is
        rebuilt as its results arrive. The filter lists keep their selections by row number;
        the stored selections stay as they are. */
    void rescan (const juce::File& root);

    /** Whether a scan is running. */
    bool isScanning() const noexcept { return scan != nullptr; }

    /** A preset file has just been written: its row is added or brought up to date (or goes,
        when the file is no preset any more) and the lists are rebuilt, without a scan. Files
        outside the library's folders (hidden ones, the root itself, elsewhere) change nothing.
        Returns whether the library changed. */
    bool presetFileSaved (const juce::File& file);

    /** Called whenever the lists changed without a click: a scan's results arrived, a saved
        preset's row changed. */
    std::function<void()> onListsChanged;

    /** A line for the user about the last scan, empty when there is nothing to say: files left
        out, a scan cut short by a limit, a long scan still reading. */
    juce::String getNotice() const;
    /** The files behind the notice and why each was left out, on one line for the tooltip:
        "Left out: " and getLeftOutList. */
    juce::String getNoticeDetails() const;
    /** The first few files left out, by their paths below the library, each with its reason;
        the rest counted. */
    juce::String getLeftOutList() const;

    /** Delay before a scan still running shows what it has found, and the interval of later
        showings, ms. */
    static constexpr int showPartialAfterMs = 300, partialIntervalMs = 250;
    /** How often a running scan is asked for what it found, ms. */
    static constexpr int pollIntervalMs = 20;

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
    void timerCallback() override;
    /** Makes what the running scan has found so far (or all it found: final) the holder's. */
    void showScanned (bool final);
    /** The row of a written file, in the holder only; whether anything changed. */
    bool applySavedFile (const ZuFilePath& file);
    void listsChanged();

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

    // The running scan and what it has found so far.
    std::unique_ptr<ZuPresetScan> scan;
    juce::File scanRoot;                  // the library shown, or about to be: the last scan's root
    std::vector<ZuPresetDataBaseRow> scannedRows;
    std::vector<ZuFilePath> scannedFolders;
    std::vector<ZuFileIdentity> scannedFolderIdentities;
    std::vector<ZuPresetLeftOut> scannedLeftOut;
    juce::uint32 scanStartedMs = 0, lastShownMs = 0;
    bool showingPartial = false;
    std::vector<ZuFilePath> savedWhileScanning;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPresetBrowserModel)
};

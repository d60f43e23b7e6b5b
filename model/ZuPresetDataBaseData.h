#pragma once

#include "model/ZuPresetDataBaseRow.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class ZuPresetHeadCache;

/** How far a scan of the preset library goes: far beyond any library, near enough that a
    preset folder set to "/" ends within seconds. */
struct ZuPresetScanLimits
{
    int maxFolders = 20000;       // folders listed, each real folder once
    int maxPresetFiles = 100000;  // ".vantor" files looked at
    int maxEntries = 2000000;     // directory entries looked at, of any kind
};

/** The preset browser's database and selections. The processor owns one for its whole life,
    so a browser built after the editor was reopened shows the last scan and the last filter
    selections without touching the disk. */
class ZuPresetDataBaseData
{
public:
    /** The four filter lists: 0 Folder, 1 Category, 2 Author, 3 Rating. */
    static constexpr int numFilterLists = 4;

    ZuPresetDataBaseData();

    /** Stores a copy of a filter list's selection (kind 0 to 3); other kinds change nothing. */
    void setSelectedRows (int kind, juce::SparseSet<int> selection);
    /** The stored selection of a filter list; row 0 ("All") for an unknown kind. */
    juce::SparseSet<int> getSelectedRows (int kind) const;

    /** Empties the rows, the two tables, the folder list and the left-out files; the
        selections and the cache stay. */
    void clearDataBase();

    /** Notes files the scan left out: all are counted, the first maxLeftOutKept are kept. */
    void addLeftOut (const std::vector<ZuPresetLeftOut>& files);
    /** Forgets a left-out file (it has become a preset). */
    void forgetLeftOut (const ZuFilePath& file);

    static constexpr size_t maxLeftOutKept = 100;

    double scrollPosition = 0.0;                              // Preset list position, 0 top .. 1 bottom
    std::vector<ZuPresetDataBaseRow> rows;                    // one per preset file of the last scan
    std::vector<std::pair<juce::String, int>> folderTable;    // Folder list texts and their tags
    std::vector<std::pair<juce::String, int>> authorTable;    // Author list texts and their tags
    std::vector<ZuFilePath> folders;                          // every folder of the last scan, in byte order
    std::vector<ZuFileIdentity> folderIdentities;             // one per folder: which real folder it is

    std::vector<ZuPresetLeftOut> leftOut;                     // the first files the scan left out, and why
    int numLeftOut = 0;                                       // how many it left out in all
    juce::File scannedRoot;                                   // the library folder the rows come from
    bool scanComplete = false;                                // the rows come from a scan that ran to its end
    bool scanCutShort = false;                                // ... which a limit cut short

    /** What the scans have read, shared by the processors of the process. Empty until the
        first scan, which takes the shared one (ZuPresetScan::cacheOf) and leaves it here, so
        it outlives each scan and each editor. */
    std::shared_ptr<ZuPresetHeadCache> scanCache;
    /** How far every scan of this library goes. */
    ZuPresetScanLimits scanLimits;

private:
    std::array<juce::SparseSet<int>, numFilterLists> selections;
    juce::SparseSet<int> allRow;                              // row 0 alone, the start of every selection
};

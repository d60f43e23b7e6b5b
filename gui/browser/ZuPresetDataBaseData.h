#pragma once

#include "gui/browser/ZuPresetDataBaseRow.h"

#include <array>
#include <utility>
#include <vector>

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

    /** Empties the rows, the two tables and the folder list; the selections stay. */
    void clearDataBase();

    double scrollPosition = 0.0;                              // Preset list position, 0 top .. 1 bottom
    std::vector<ZuPresetDataBaseRow> rows;                    // one per preset file of the last scan
    std::vector<std::pair<juce::String, int>> folderTable;    // Folder list texts and their tags
    std::vector<std::pair<juce::String, int>> authorTable;    // Author list texts and their tags
    juce::Array<juce::File> folders;                          // every folder of the last scan, sorted

private:
    std::array<juce::SparseSet<int>, numFilterLists> selections;
    juce::SparseSet<int> allRow;                              // row 0 alone, the start of every selection
};

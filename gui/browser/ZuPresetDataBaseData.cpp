/*
 * Keeps the scanned rows apart from the filter selections, so clearing the one leaves the other,
 * and every list starts at row 0.
 */
#include "gui/browser/ZuPresetDataBaseData.h"

ZuPresetDataBaseData::ZuPresetDataBaseData()
{
    // The range's end is exclusive, so this is row 0 alone.
    allRow.addRange ({ 0, 1 });
    selections.fill (allRow);
}

void ZuPresetDataBaseData::setSelectedRows (int kind, juce::SparseSet<int> selection)
{
    if (juce::isPositiveAndBelow (kind, numFilterLists))
        selections[(size_t) kind] = std::move (selection);
}

juce::SparseSet<int> ZuPresetDataBaseData::getSelectedRows (int kind) const
{
    return juce::isPositiveAndBelow (kind, numFilterLists) ? selections[(size_t) kind] : allRow;
}

void ZuPresetDataBaseData::clearDataBase()
{
    rows.clear();
    folderTable.clear();
    authorTable.clear();
    folders.clear();
}

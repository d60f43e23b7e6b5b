/*
 * Holds one selection per filter list beside the results of the last scan; the count of left-out
 * files keeps growing after their list is full.
 */
#include "model/ZuPresetDataBaseData.h"

#include <algorithm>

ZuPresetDataBaseData::ZuPresetDataBaseData()
{
    // The range's end is exclusive, so this holds row 0 alone; it must come before the fill, which
    // copies it.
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

// scannedRoot, scrollPosition and scanLimits keep their values too.
void ZuPresetDataBaseData::clearDataBase()
{
    rows.clear();
    folderTable.clear();
    authorTable.clear();
    folders.clear();
    folderIdentities.clear();
    leftOut.clear();
    numLeftOut = 0;
    scanComplete = false;
    scanCutShort = false;
}

void ZuPresetDataBaseData::addLeftOut (const std::vector<ZuPresetLeftOut>& files)
{
    for (const auto& f : files)
    {
        // Noting a kept file again replaces its entry and reason: with 100 kept, the list drops to
        // 99 and refills, and the total stays the same.
        forgetLeftOut (f.file);
        if (leftOut.size() < maxLeftOutKept)
            leftOut.push_back (f);
        ++numLeftOut;
    }
}

void ZuPresetDataBaseData::forgetLeftOut (const ZuFilePath& file)
{
    const auto found = std::find_if (leftOut.begin(), leftOut.end(), [&file] (const ZuPresetLeftOut& f) { return f.file == file; });
    if (found != leftOut.end())
    {
        leftOut.erase (found);
        --numLeftOut;
    }
}

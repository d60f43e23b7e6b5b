#pragma once

#include <juce_core/juce_core.h>

/** Data of the preset browser: the preset list and the four filter-list selections
    (folder, category, author, rating), each holding row 0 at first. */
class ZuPresetDataBaseData
{
public:
    ZuPresetDataBaseData();

    juce::StringArray presetFiles;
    juce::SparseSet<int> folderSelection, categorySelection, authorSelection, ratingSelection;
};

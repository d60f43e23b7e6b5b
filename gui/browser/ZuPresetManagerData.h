#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** The active tags of the four filter lists: the tags of the rows selected in each list, row 0
    ("All") left out, so an empty list does not narrow the Preset list. A list's tags are only
    ever compared with the same kind of tag of a preset, so a category code can never pass the
    Folder list. */
class ZuPresetManagerData
{
public:
    /** The four filter lists: 0 Folder, 1 Category, 2 Author, 3 Rating. */
    static constexpr int numFilterLists = 4;

    /** The tag of row r of filter list kind is tagBase (kind) + r; 0 for an unknown kind. */
    static int tagBase (int kind) noexcept;

    /** Makes the tags of the selected rows (row 0 left out) the active tags of one filter list;
        another kind changes nothing. */
    void updateActiveItemList (int kind, const juce::SparseSet<int>& selection);

    /** A copy of every list's active tags, ascending, indexed by filter list kind. */
    std::array<std::vector<int>, numFilterLists> getActiveItemsByKind() const;

private:
    std::vector<int> categoryTags, folderTags, authorTags, ratingTags;
    juce::CriticalSection activeTagLock;

    std::vector<int>& tagsOf (int kind);
};

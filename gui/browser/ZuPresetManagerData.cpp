/*
 * Turns a filter list's selected rows into tags and replaces that list under a lock, which the
 * reader also takes to copy all four lists at one moment.
 */
#include "gui/browser/ZuPresetManagerData.h"

namespace
{
// Separate ranges keep the four lists' tags apart: Folder, Category, Author, Rating.
constexpr std::array<int, ZuPresetManagerData::numFilterLists> tagBases { 200000, 100000, 300000, 400000 };
}

int ZuPresetManagerData::tagBase (int kind) noexcept
{
    return juce::isPositiveAndBelow (kind, numFilterLists) ? tagBases[(size_t) kind] : 0;
}

// Needs activeTagLock held and a kind already checked, as an unknown number would land in
// ratingTags.
std::vector<int>& ZuPresetManagerData::tagsOf (int kind)
{
    switch (kind)
    {
        case 0:  return folderTags;
        case 1:  return categoryTags;
        case 2:  return authorTags;
        default: return ratingTags;
    }
}

void ZuPresetManagerData::updateActiveItemList (int kind, const juce::SparseSet<int>& selection)
{
    if (! juce::isPositiveAndBelow (kind, numFilterLists))
        return;

    // Built before locking; rows 0, 2 and 5 of kind 1 give 100002 and 100005.
    std::vector<int> tags;
    for (int i = 0; i < selection.size(); ++i)
        if (const int row = selection[i]; row > 0)
            tags.push_back (tagBase (kind) + row);

    const juce::ScopedLock sl (activeTagLock);
    tagsOf (kind) = std::move (tags);
}

std::array<std::vector<int>, ZuPresetManagerData::numFilterLists> ZuPresetManagerData::getActiveItemsByKind() const
{
    const juce::ScopedLock sl (activeTagLock);
    // Must follow the kind order of tagsOf, not the members' declaration order.
    return { folderTags, categoryTags, authorTags, ratingTags };
}

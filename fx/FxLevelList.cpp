/*
 * Gathers levels through a try-lock on the writing side and hands them over in one copy that
 * empties the list.
 */
#include "fx/FxLevelList.h"
#include <algorithm>

void FxLevelList::push (float level) noexcept
{
    // count may reach 513; the next push then restarts at index 0, discarding all 513 older levels
    // at once.
    if (count > capacity - 1)
        count = 0;
    levels[(size_t) count++] = level;
}

void FxLevelList::append (float level) noexcept
{
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
    {
        pendingLevel = hasPending ? std::max (pendingLevel, level) : level;
        hasPending = true;
        return;
    }
    if (hasPending)
        push (pendingLevel);
    hasPending = false;
    push (level);
}

int FxLevelList::takeLevels (float* dest, int maxCount) noexcept
{
    const juce::ScopedLock sl (lock);
    // A null dest or a negative maxCount gives n = 0, and the list is emptied all the same.
    const int n = dest != nullptr ? std::clamp (count, 0, std::max (maxCount, 0)) : 0;
    std::copy (levels.begin(), levels.begin() + n, dest);
    count = 0;
    return n;
}

int FxLevelList::size() const noexcept
{
    const juce::ScopedLock sl (lock);
    return count;
}

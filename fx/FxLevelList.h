#pragma once

#include <array>
#include <atomic>
#include <juce_core/juce_core.h>

/** Per-block detector levels and the gain reduction that a dynamics unit shows in its editor
    panel. The levels sit in a fixed buffer, so the audio thread appends without allocating;
    the panel copies them out under the same lock and leaves the list empty. The audio thread
    only tries that lock: while the panel holds it, the block's level waits for the next block
    instead of the audio thread waiting for the panel. The gain reduction is a single float and
    travels through an atomic. */
class FxLevelList
{
public:
    /** Capacity: the list is emptied before an append once it holds more than 512 values. */
    static constexpr int capacity = 513;

    /** Audio thread: appends one level (linear), emptying a full list first. A level that finds
        the list taken is kept (the largest of such levels) and appended with the next one. */
    void append (float level) noexcept;
    /** Message thread: copies up to maxCount levels (oldest first) into dest, empties the
        list and returns the number copied. */
    int takeLevels (float* dest, int maxCount) noexcept;
    /** Number of levels waiting to be taken. */
    int size() const noexcept;

    /** Gain reduction 0..1 (0: none, towards 1: full), written by the audio thread. */
    void setGainReduction (float gr) noexcept   { gainReduction.store (gr, std::memory_order_relaxed); }
    float getGainReduction() const noexcept     { return gainReduction.load (std::memory_order_relaxed); }

    /** The lock the list is copied under; a reader holding it never stalls the audio thread. */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

private:
    void push (float level) noexcept;

    juce::CriticalSection lock;
    std::array<float, capacity> levels {};
    int count = 0;
    std::atomic<float> gainReduction { 0.0f };
    // Audio thread only: a level that found the list taken.
    float pendingLevel = 0.0f;
    bool hasPending = false;
};

#pragma once

#include <atomic>
#include <cstdint>

/** Hands wheel positions from the editor (one writer, the message thread) to the block path
    (one reader, the audio thread) without locks or allocation. Only the newest position of a
    block is ever sent, so the queue keeps just that: a push replaces any position the reader
    has not taken yet, which is the same as dropping the oldest queued moves first. */
class ZuWheelQueue
{
public:
    /** Writer side: queues a position (mod wheel 0..127, pitch wheel 0..16,383). */
    void push (float position) noexcept
    {
        latest.store (position, std::memory_order_relaxed);
        pushes.fetch_add (1, std::memory_order_release);
    }

    /** Reader side: takes the newest position pushed since the last take; false when none. */
    bool takeLatest (float& position) noexcept
    {
        const auto seen = pushes.load (std::memory_order_acquire);
        if (seen == taken)
            return false;

        taken = seen;
        position = latest.load (std::memory_order_relaxed);
        return true;
    }

    /** Reader side: forgets every position not taken yet. */
    void clear() noexcept  { taken = pushes.load (std::memory_order_acquire); }

    /** Reader side: whether a position is waiting. */
    bool empty() const noexcept  { return pushes.load (std::memory_order_acquire) == taken; }

private:
    std::atomic<float> latest { 0.0f };
    std::atomic<std::uint64_t> pushes { 0 };
    std::uint64_t taken = 0;                    // reader's count of pushes already handled
};

#pragma once

#include <array>
#include <cstddef>

/** A first-in first-out queue of fixed capacity that never allocates after construction.
    When it is full, a push drops the oldest entry to make room, so the newest values always
    get through. It is not thread-safe by itself: both sides hold the same lock (the block
    path and the message-thread timer that drains it both take the processing lock). */
template <typename T, size_t Capacity>
class ZuFixedRing
{
public:
    static_assert (Capacity > 0);

    /** Appends a value; returns false when the oldest entry had to be dropped for it. */
    bool push (const T& value)
    {
        const bool fits = count < Capacity;
        if (! fits)
            pop();

        items[(head + count) % Capacity] = value;
        ++count;
        return fits;
    }

    /** The oldest entry; only valid while the ring is not empty. */
    const T& front() const noexcept  { return items[head]; }

    /** Removes the oldest entry; does nothing on an empty ring. */
    void pop()
    {
        if (count == 0)
            return;

        items[head] = T {};     // let go of what the entry holds
        head = (head + 1) % Capacity;
        --count;
    }

    void clear()
    {
        while (count > 0)
            pop();
        head = 0;
    }

    size_t size() const noexcept        { return count; }
    bool empty() const noexcept         { return count == 0; }
    static constexpr size_t capacity()  { return Capacity; }

private:
    std::array<T, Capacity> items {};
    size_t head = 0;
    size_t count = 0;
};

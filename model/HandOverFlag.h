#pragma once

#include <atomic>

/** A flag that announces values written before it to another thread: the writer sets the
    values, then raises the flag (a release store); the reader sees the flag (an acquire load)
    and from then on sees those values too. Used where one thread hands data or a request to
    another and the flag alone says it is there. Reads and writes look like a plain bool's. */
class HandOverFlag
{
public:
    constexpr HandOverFlag() noexcept = default;
    constexpr HandOverFlag (bool initial) noexcept : flag (initial) {}
    HandOverFlag (const HandOverFlag& other) noexcept : flag (other.load()) {}

    HandOverFlag& operator= (const HandOverFlag& other) noexcept { store (other.load()); return *this; }
    HandOverFlag& operator= (bool raised) noexcept               { store (raised); return *this; }

    operator bool() const noexcept                  { return load(); }
    bool load() const noexcept                      { return flag.load (std::memory_order_acquire); }
    void store (bool raised) noexcept               { flag.store (raised, std::memory_order_release); }

    /** Lowers (or raises) the flag and returns what it was, ordered both ways: a reader that
        takes the flag down sees what the writer announced. */
    bool exchange (bool raised) noexcept            { return flag.exchange (raised, std::memory_order_acq_rel); }

private:
    std::atomic<bool> flag { false };
};

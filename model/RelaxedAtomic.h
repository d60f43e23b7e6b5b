#pragma once

#include <atomic>

/** A model field that the message thread writes and the audio thread reads each block. It
    behaves like the plain value it wraps (reads convert, writes assign), but every access is
    a relaxed atomic one: the block reads the newest value or the one before, never a torn
    one, and the race is defined. Ordering between fields is not promised, as with the plain
    fields it replaces; values that must change together cross through a lock or a flag. */
template <typename T>
class RelaxedAtomic
{
public:
    constexpr RelaxedAtomic() noexcept = default;
    constexpr RelaxedAtomic (T initial) noexcept : value (initial) {}
    RelaxedAtomic (const RelaxedAtomic& other) noexcept : value (other.load()) {}

    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept  { store (other.load()); return *this; }
    RelaxedAtomic& operator= (T newValue) noexcept                  { store (newValue); return *this; }

    operator T() const noexcept                     { return load(); }
    T load() const noexcept                         { return value.load (std::memory_order_relaxed); }
    void store (T newValue) noexcept                { value.store (newValue, std::memory_order_relaxed); }

private:
    std::atomic<T> value {};
};

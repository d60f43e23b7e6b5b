#pragma once
// Waits in tests poll a condition up to a generous limit instead of sleeping a fixed time and
// checking once: a loaded two-core machine may take many times the usual time, where a fixed
// sleep fails the test, or lets a check pass before the thing it checks could have happened.
// (On the message thread, EditorFixture::pumpUntil does the same while running the loop.)
#include <chrono>
#include <thread>

namespace vantor::test
{
/** Checks `condition` every `step` until it holds or `limit` has passed; returns it. */
template <typename Condition>
bool pollUntil (Condition&& condition,
                std::chrono::milliseconds limit = std::chrono::seconds (20),
                std::chrono::milliseconds step = std::chrono::milliseconds (1))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for (step);
    }
    return true;
}

/** Reads `value` until it has held still for `quiet` (calling `wait` between reads), or `limit`
    has passed; returns the last reading. For counts that settle with no known end, such as the
    threads an instance leaves to be reaped: one reading after a fixed sleep may catch them
    before they have gone and so set a baseline that hides a leak. */
template <typename Value, typename Wait>
auto settledValue (Value&& value, Wait&& wait,
                   std::chrono::milliseconds quiet = std::chrono::milliseconds (300),
                   std::chrono::milliseconds limit = std::chrono::seconds (20))
{
    const auto start = std::chrono::steady_clock::now();
    auto last = value();
    auto heldSince = start;
    for (auto now = start; now - heldSince < quiet && now - start < limit; now = std::chrono::steady_clock::now())
    {
        wait();
        const auto next = value();
        if (next != last)
        {
            last = next;
            heldSince = std::chrono::steady_clock::now();
        }
    }
    return last;
}
} // namespace vantor::test

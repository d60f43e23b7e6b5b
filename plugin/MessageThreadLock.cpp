/*
 * Passes one recursive turn between threads in the order they asked for it. A mutex guards the
 * holder, the depth and a linked queue of waiters, each living on its waiting thread's stack. A
 * thread that can't take the turn queues itself and sleeps until unlock() names it holder and sets
 * its flag. The mutex covers this bookkeeping alone, so others can queue or give up while the turn
 * is held.
 */
#include "plugin/MessageThreadLock.h"

#include <algorithm>

namespace
{
std::int64_t nowTicks() noexcept
{
    // Same clock as try_lock_for() reads, so the raw counts can be subtracted.
    return std::chrono::steady_clock::now().time_since_epoch().count();
}
} // namespace

bool MessageThreadLock::takeAtOnce (std::thread::id me)
{
    const auto current = holder.load (std::memory_order_relaxed);
    if (current == me)
    {
        ++depth;
        return true;
    }
    if (current == std::thread::id() && first == nullptr)
    {
        holder.store (me, std::memory_order_release);
        depth = 1;
        return true;
    }
    return false;
}

void MessageThreadLock::enqueue (Waiter& waiter)
{
    if (last != nullptr)
        last->next = &waiter;
    else
        first = &waiter;
    last = &waiter;
}

void MessageThreadLock::dequeue (Waiter& waiter)
{
    Waiter* before = nullptr;
    for (auto* w = first; w != nullptr; before = w, w = w->next)
        if (w == &waiter)
        {
            (before != nullptr ? before->next : first) = w->next;
            if (last == w)
                last = before;
            return;
        }
}

void MessageThreadLock::lock()
{
    const auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard (mutex);
    if (takeAtOnce (me))
        return;

    Waiter waiter { me };
    enqueue (waiter);
    handedOver.wait (guard, [&] { return waiter.granted; });
}

bool MessageThreadLock::try_lock()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return takeAtOnce (std::this_thread::get_id());
}

bool MessageThreadLock::try_lock_for (std::chrono::milliseconds limit, std::chrono::milliseconds holderAwayLimit)
{
    const auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard (mutex);
    if (takeAtOnce (me))
        return true;

    Waiter waiter { me };
    enqueue (waiter);

    // Woken every few milliseconds to see whether the holder has gone out for too long.
    using Clock = std::chrono::steady_clock;
    constexpr auto lookAgain = std::chrono::milliseconds (2);
    const auto start = Clock::now();
    // Clamped before the conversion: the default, milliseconds::max(), would overflow in finer
    // ticks. With a limit of 50 ms it becomes 50 ms.
    const auto awayLimit = std::chrono::duration_cast<Clock::duration> (std::min (holderAwayLimit, limit)).count();
    while (! waiter.granted)
    {
        const auto now = Clock::now();
        const auto away = callingOutSince.load (std::memory_order_acquire);
        // With an away limit of 10 ms, a holder already out for 12 ms ends the wait on the first
        // pass, before any sleep.
        if (now - start >= limit || (away != 0 && now.time_since_epoch().count() - away >= awayLimit))
            break;
        handedOver.wait_for (guard, std::min<Clock::duration> (limit - (now - start), lookAgain));
    }
    if (waiter.granted)
        return true;

    // Not handed over in time (it could not have been since: the hand-over happens under the
    // same mutex): the place in the queue goes.
    dequeue (waiter);
    return false;
}

void MessageThreadLock::unlock()
{
    const std::lock_guard<std::mutex> guard (mutex);
    if (--depth > 0)
        return;

    // Cleared so that the next holder doesn't inherit this one's time away.
    callingOutDepth = 0;
    callingOutSince.store (0, std::memory_order_release);

    // Straight to the longest waiting thread: nobody else can take it in between.
    if (auto* next = first)
    {
        first = next->next;
        if (first == nullptr)
            last = nullptr;
        // Set on behalf of the sleeping thread, whose node stays valid: it can't leave its wait
        // until this mutex is released.
        holder.store (next->thread, std::memory_order_release);
        depth = 1;
        next->granted = true;
        // The waiters share one condition variable, so waking a single one could pick a thread
        // whose flag is still false.
        handedOver.notify_all();
        return;
    }
    holder.store (std::thread::id(), std::memory_order_release);
}

void MessageThreadLock::callsOut() noexcept
{
    if (heldByThisThread() && callingOutDepth++ == 0)
        callingOutSince.store (nowTicks(), std::memory_order_release);
}

void MessageThreadLock::isBack() noexcept
{
    // The test for zero keeps the count from going negative when unlock() has cleared it in
    // between.
    if (heldByThisThread() && callingOutDepth > 0 && --callingOutDepth == 0)
        callingOutSince.store (0, std::memory_order_release);
}

bool MessageThreadLock::anyoneWaits()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return first != nullptr;
}

/*
 * A short-held mutex guards holder, depth and the queue. lock() queues when takeAtOnce refuses,
 * and unlock() itself makes the first waiter the holder, so a woken thread already owns the turn.
 */
#include "plugin/vst2/MessageThreadLock.h"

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

void MessageThreadLock::lock()
{
    const auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard (mutex);
    if (takeAtOnce (me))
        return;

    // May live on this stack: unlock() unlinks it before setting granted, and lock() returns only
    // after that.
    Waiter waiter { me };
    if (last != nullptr)
        last->next = &waiter;
    else
        first = &waiter;
    last = &waiter;
    handedOver.wait (guard, [&] { return waiter.granted; });
}

bool MessageThreadLock::try_lock()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return takeAtOnce (std::this_thread::get_id());
}

void MessageThreadLock::unlock()
{
    const std::lock_guard<std::mutex> guard (mutex);
    // Locked twice, depth goes from 2 to 1 here and the turn stays.
    if (--depth > 0)
        return;

    // Straight to the longest waiting thread: nobody else can take it in between.
    if (auto* next = first)
    {
        first = next->next;
        // Otherwise the next lock() would link onto a node whose thread has returned.
        if (first == nullptr)
            last = nullptr;
        holder.store (next->thread, std::memory_order_release);
        depth = 1;
        next->granted = true;
        // Waiters share one condition, so notify_one could wake a thread not granted and leave the
        // new holder asleep.
        handedOver.notify_all();
        return;
    }
    holder.store (std::thread::id(), std::memory_order_release);
}

int MessageThreadLock::waiters()
{
    const std::lock_guard<std::mutex> guard (mutex);
    int count = 0;
    for (auto* w = first; w != nullptr; w = w->next)
        ++count;
    return count;
}

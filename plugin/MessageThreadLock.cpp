#include "plugin/MessageThreadLock.h"

bool MessageThreadLock::takeAtOnce (std::thread::id me)
{
    if (holder == me)
    {
        ++depth;
        return true;
    }
    if (holder == std::thread::id() && first == nullptr)
    {
        holder = me;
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

bool MessageThreadLock::try_lock_for (std::chrono::milliseconds limit)
{
    const auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard (mutex);
    if (takeAtOnce (me))
        return true;

    Waiter waiter { me };
    enqueue (waiter);
    if (handedOver.wait_for (guard, limit, [&] { return waiter.granted; }))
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

    // Straight to the longest waiting thread: nobody else can take it in between.
    if (auto* next = first)
    {
        first = next->next;
        if (first == nullptr)
            last = nullptr;
        holder = next->thread;
        depth = 1;
        next->granted = true;
        handedOver.notify_all();
        return;
    }
    holder = std::thread::id();
}

bool MessageThreadLock::heldByThisThread()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return holder == std::this_thread::get_id();
}

bool MessageThreadLock::anyoneWaits()
{
    const std::lock_guard<std::mutex> guard (mutex);
    return first != nullptr;
}

#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

/** The turn to be the framework's message thread.

    While any editor is open the framework's own message thread is parked, and messages run only
    on whichever thread holds this turn (see Vst2DispatchGuard). One thread at a time, so no two
    dispatch at once; recursive, because the host may call back in from inside such a call.

    The turn is handed over in the order it was asked for: a thread that gives it up and asks
    again at once (a host taking the state back to back) goes behind every thread that already
    waits, so an editor close waits for at most the call in progress.

    The turn is a leaf: its holder never calls the host and never waits for a thread that may
    wait for the turn (what it has to tell the host waits until the host's call has let the turn
    go), so every wait for it is bounded by the plug-in's own work.

    Threads: any. lock() waits for the holder and everyone who asked before; try_lock() never
    waits (the idle stand-in), and the turn is free for it only when nobody holds it and nobody
    waits. The holder taking it again never waits. Allocates nothing; heldByThisThread takes no
    lock. Never calls the host. */
class MessageThreadLock
{
public:
    void lock();
    bool try_lock();
    void unlock();

    /** Whether this thread holds the turn. */
    bool heldByThisThread() const noexcept { return holder.load (std::memory_order_acquire) == std::this_thread::get_id(); }

    /** How many threads wait for the turn. */
    int waiters();

private:
    // One per waiting thread, on its own stack, queued in the order asked.
    struct Waiter
    {
        std::thread::id thread;
        bool granted = false;
        Waiter* next = nullptr;
    };

    /** Takes the turn at once if this thread holds it or nobody holds or waits for it. */
    bool takeAtOnce (std::thread::id me);

    std::mutex mutex;
    std::condition_variable handedOver;
    std::atomic<std::thread::id> holder {};      // changed under the mutex, read without it too
    int depth = 0;
    Waiter* first = nullptr;
    Waiter* last = nullptr;
};

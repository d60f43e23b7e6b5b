#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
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

    Threads: any. What each call may wait for:
      - lock(): for the holder and everyone who asked before, without bound (editor calls and
        the instance's lifecycle, which cannot be skipped);
      - try_lock_for(limit, holderAwayLimit): at most `limit`, and no longer once the holder has
        been calling out for `holderAwayLimit` (calls that can do without the turn: an idle call,
        a state taken while an editor is open). The holder marks the time it calls code that may
        wait for other threads (the host's callback, which may wait for this very caller);
      - try_lock(): never waits (the idle stand-in); the turn is free only when nobody holds it
        and nobody waits.
    The holder taking it again never waits. Allocates nothing; heldByThisThread, callsOut and
    isBack take no lock (the audio thread calls its host too). */
class MessageThreadLock
{
public:
    void lock();
    bool try_lock();
    bool try_lock_for (std::chrono::milliseconds limit,
                       std::chrono::milliseconds holderAwayLimit = std::chrono::milliseconds::max());
    void unlock();

    /** Whether this thread holds the turn. */
    bool heldByThisThread() const noexcept { return holder.load (std::memory_order_acquire) == std::this_thread::get_id(); }

    /** This thread calls out, and back: if it holds the turn, the time it went out is marked
        (nested calls keep the outermost's). Any thread; nothing for a thread without the turn. */
    void callsOut() noexcept;
    void isBack() noexcept;

    /** Whether any thread waits for the turn. */
    bool anyoneWaits();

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
    void enqueue (Waiter& waiter);
    void dequeue (Waiter& waiter);

    std::mutex mutex;
    std::condition_variable handedOver;
    std::atomic<std::thread::id> holder {};      // changed under the mutex, read without it too
    int depth = 0;
    int callingOutDepth = 0;                     // (the holder's own)
    std::atomic<std::int64_t> callingOutSince { 0 };   // steady clock ticks, 0 while in
    Waiter* first = nullptr;
    Waiter* last = nullptr;
};

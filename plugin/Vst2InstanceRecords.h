#pragma once

#include "plugin/DeferredHostCalls.h"

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

/** What the guard keeps of each instance, and the count of the host's calls running in it.

    Most host calls (state chunks, parameters, programs, audio, events) reach the framework on
    whatever thread the host makes them, without the guard's message-thread turn: the audio
    thread must never wait for it. Each such call is counted on its instance while it runs
    (InstanceCall), and the close of an instance waits until the count is zero before the
    framework deletes it; a call that comes once the close has begun goes nowhere.

    One record per instance, in a list that only grows (records of closed instances are used
    again), so a call finds its record without a lock and without allocating: it raises the
    count, then checks that the record still names its instance. The close clears the name
    first, then waits for the count: either the call sees the cleared name and leaves, or the
    close sees the call and waits.

    Threads: InstanceCall, recordOf and hostCallbackOf on any thread, the audio thread included
    (a few atomic steps, no lock, no allocation); claim and the close's steps under the guard's
    message-thread turn. Nothing here waits, except waitForCalls, which waits for the calls
    counted on the instance (each of which runs without waiting for the closing thread). */
struct Vst2InstanceRecord
{
    std::atomic<AEffect*> effect { nullptr };   // null: closing or closed, no call enters
    std::atomic<int> inFlight { 0 };
    bool inUse = false;                         // (under the turn) until the close is done
    Vst2InstanceRecord* next = nullptr;         // set before the record is published, never changed
    DeferredHostCalls deferred;                 // what waits for the host's next call into the instance

    // The callback the host made the instance with, and the instance it was made for: kept until
    // the close is done, so that what the framework asks of the host while it closes the instance
    // still reaches that host (and never another one of the process).
    std::atomic<audioMasterCallback> host { nullptr };
    std::atomic<const AEffect*> madeFor { nullptr };

    /** The states the host took, one per thread that took one. The framework keeps one chunk per
        instance and frees it when the next is taken: a host that takes the state on several
        threads at once would read a chunk another thread has just freed. Each thread's stays
        until that thread takes the next one (or the instance closes). */
    class StateCopies
    {
    public:
        /** Keeps a copy of `size` bytes at `data` for this thread; returns it through `copy`. */
        VstIntPtr keep (const void* data, VstIntPtr size, void** copy);

        void clear();

    private:
        struct Copy
        {
            std::thread::id thread;
            std::vector<char> bytes;
            std::uint64_t lastUse = 0;
        };

        std::mutex mutex;
        std::array<Copy, 8> copies;   // more threads than this at once: the longest unused goes
        std::uint64_t uses = 0;
    } states;

    /** A record for a new instance made with the host's callback `host` (under the turn). */
    static Vst2InstanceRecord* claim (AEffect* effect, audioMasterCallback host);

    /** The record of a live instance, or null. */
    static Vst2InstanceRecord* recordOf (const AEffect* effect) noexcept;

    /** The callback the live or closing instance `effect` was made with, or null. */
    static audioMasterCallback hostCallbackOf (const AEffect* effect) noexcept;

    /** Waits (without any lock) until no counted call is left on the instance. */
    void waitForCalls() const;

    /** The instance is gone (under the turn): nothing waits for its host any more and the
        record can be claimed again. */
    void release();
};

/** One counted call on `effect`: entered() is false for an instance closing or closed (or never
    made here), and then the call must not reach the framework. Lock-free, allocates nothing. */
class InstanceCall
{
public:
    explicit InstanceCall (const AEffect* effect) noexcept;
    ~InstanceCall();

    bool entered() const noexcept { return record != nullptr; }
    Vst2InstanceRecord* instance() const noexcept { return record; }

    /** Counted calls in progress on this thread. */
    static int depthOnThisThread() noexcept;

    /** Run on a thread whose outermost counted call has just ended (set once by the guard: the
        closes the host asked for from inside a call run then). */
    static void whenOutermostCallEnds (void (*action)()) noexcept;

    InstanceCall (const InstanceCall&) = delete;
    InstanceCall& operator= (const InstanceCall&) = delete;

private:
    Vst2InstanceRecord* record = nullptr;
};

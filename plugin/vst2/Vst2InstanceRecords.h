#pragma once

#include "plugin/vst2/DeferredHostCalls.h"
#include "plugin/vst2/Vst2BlockPath.h"
#include "plugin/vst2/Vst2StateChunks.h"

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <atomic>
#include <cstdint>

/** What the guard keeps of each instance, and the count of the host's calls running in it.

    Many host calls (parameters, programs, audio, events) reach the framework on whatever thread
    the host makes them, without the guard's message-thread turn: the audio thread must never
    wait for it. Each call into an instance is counted on it while it runs (InstanceCall), and the
    close of an instance waits until the count is zero before the framework deletes it; a call
    that comes once the close has begun goes nowhere. A call is never counted while it is out in
    the host's callback (see Vst2HostCalls), so a close that the host's callback waits for is not
    held up by it. Blocks and event lists are counted only as they enter the block path (see
    Vst2BlockPath), since a block asks the host its time from inside the framework: the close
    waits for no block, and the instance goes once the blocks in its path have left.

    One record per instance, in a list that only grows (records of closed instances are used
    again), so a call finds its record without a lock and without allocating: it raises the
    count, then checks that the record still names its instance. The close clears the name
    first, then waits for the count: either the call sees the cleared name and leaves, or the
    close sees the call and waits.

    Threads: InstanceCall, recordOf and recordMadeFor on any thread, the audio thread included
    (a few atomic steps, no lock, no allocation); claim and the close's steps under the guard's
    message-thread turn. Nothing here waits, except waitForCalls, which waits for the calls
    counted on the instance (each of which runs without waiting for the closing thread). Nothing
    here calls the host. */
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

    /** The framework's block path of the instance: open while the host has it switched on. */
    Vst2BlockPath blockPath;

    /** The state chunks handed to the host (under the guard's turn). */
    Vst2StateChunks states;

    /** What the host asked of the instance that a thread of the plug-in's own finishes, once
        what stood in the way has gone (see Vst2Finisher): a switch that met a block in the path,
        and a close whose instance a block, a thread telling its calls (which may be out in the
        host's callback, waiting for the closing thread) or a call on the closing thread itself
        still uses. `closeEndsEditor`: that close has not yet closed the editor and ended the
        gestures. */
    std::atomic<bool> switchWaits { false };
    std::atomic<bool> closeWaits { false };
    std::atomic<bool> closeEndsEditor { false };

    /** Calls of the host's, on any threads, that kept calls for this instance and tell them as
        they end (see Vst2HostCalls): what they kept is theirs to tell, on their own thread. */
    std::atomic<int> tellingAtTheirEnd { 0 };

    /** Set as the host's close of the instance returns: from then on nothing of it reaches the
        host, whichever thread still holds something to tell (see Vst2HostCalls::closeToHost).
        Callbacks being started count themselves first, so the close can wait for them. */
    std::atomic<bool> closedToHost { false };
    std::atomic<int> callbacksStarting { 0 };

    /** A record for a new instance made with the host's callback `host` (under the turn). */
    static Vst2InstanceRecord* claim (AEffect* effect, audioMasterCallback host);

    /** The record of a live instance, or null. */
    static Vst2InstanceRecord* recordOf (const AEffect* effect) noexcept;

    /** The record of the live or closing instance `effect` (until its close is done), or null. */
    static Vst2InstanceRecord* recordMadeFor (const AEffect* effect) noexcept;

    /** Calls `f` with every record (of live, closing and closed instances alike). */
    template <typename Function>
    static void forEachRecord (Function&& f)
    {
        for (auto* record = first(); record != nullptr; record = record->next)
            f (*record);
    }

    /** Waits (without any lock) until no counted call is left on the instance. */
    void waitForCalls() const;

    /** The instance is gone (under the turn): nothing waits for its host any more and the
        record can be claimed again. */
    void release();

private:
    static Vst2InstanceRecord* first() noexcept;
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

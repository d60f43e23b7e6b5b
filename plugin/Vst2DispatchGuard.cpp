#include "plugin/Vst2DispatchGuard.h"
#include "plugin/DeferredHostCalls.h"
#include "plugin/HostReportMute.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Defined beside the framework's client (plugin/vst2/Vst2ClientUnit.cpp).
std::intptr_t vantorRunAsMessageThread (void* effectObject, bool closeEditorWindowsFirst,
                                        const std::function<std::intptr_t()>& request);
void vantorEditorSizeRefused (void* effectObject, int width, int height);
void vantorInstallEditorXErrorHandler();
void vantorRemoveEditorXErrorHandler();
bool vantorDispatchWaitingMessages();
void vantorFinishEditsBeforeEditorCloses (void* effectObject);
bool vantorAnyEditorOpen() noexcept;   // (defined with the editor, plugin/PluginEditor.cpp)
void vantorFinishPendingPresetLoad (void* effectObject);
void vantorFinishEditsBeforeStateIsTaken (void* effectObject);

namespace
{
// The framework's functions, as found on the first effect the guard was installed on (the
// framework's client has one of each for all its instances).
std::atomic<AEffectDispatcherProc> frameworkDispatcher { nullptr };
std::atomic<AEffectSetParameterProc> frameworkSetParameter { nullptr };
std::atomic<AEffectGetParameterProc> frameworkGetParameter { nullptr };
std::atomic<AEffectProcessProc> frameworkProcess { nullptr };
std::atomic<AEffectProcessDoubleProc> frameworkProcessDouble { nullptr };

// Hosts open and close instances on whatever threads they like, several at once, and many send
// the editors' idle calls from an event-loop thread of their own. The framework's client is not
// made for that on this platform:
//   - its library lifetime is a plain counter that every entry call and every instance raises and
//     every return and close lowers; two threads at once lose a step, the count reaches zero while
//     instances live, and the last close deletes the message manager under the message thread;
//   - while any of its editors exists, its message thread is whichever host thread last made an
//     entry, editor or idle call, and it dispatches messages only inside such calls. A host
//     thread that needs the message thread (closing an instance waits for it) then waits for a
//     thread that may be waiting for this lock: the host freezes. Two such calls at once would
//     each take the message thread, and an idle call during another thread's entry call would
//     dispatch the timers of the instance being built.
// So every call that needs the message thread runs one at a time across all threads and
// instances, and makes its caller the message thread for as long as it runs (the framework's own
// message thread, if it was running, is parked meanwhile). No call under this lock ever waits
// for another thread to dispatch messages: only a call under this lock dispatches them. The one
// exception is the close of the last instance, which ends the framework and its message thread
// with it: the editor goes first as above, and then the close waits for the framework's own
// message thread, which never waits for this lock. Recursive, for hosts that call back in from
// inside one of these calls.
std::recursive_mutex lifecycleMutex;

// Instances made and not yet closed (changed under lifecycleMutex): the editor's X error handler
// goes when the last one closes, before the host can unload the library that holds it.
int openInstances = 0;

// The instances a host may still call (under lifecycleMutex). A call that needs the message
// thread and comes for an instance not among them (an idle call that waited while another thread
// closed the instance, a second close) goes nowhere.
std::vector<AEffect*> liveInstances;

// Every other call (state chunks, parameters, programs, audio, events) reaches the framework on
// whatever thread the host makes it, without this lock: the audio thread must never wait for
// it, and none of these calls needs the message thread. Each is counted on its instance while
// it runs, and the close of an instance waits until its count is zero before the framework
// deletes it; a call that comes once the close has begun goes nowhere. One record per instance,
// in a list that only grows (records of closed instances are used again), so a call finds its
// record without a lock and without allocating: it raises the count, then checks that the
// record still names its instance. The close clears the name first, then waits for the count:
// either the call sees the cleared name and leaves, or the close sees the call and waits.
struct InstanceCalls
{
    std::atomic<AEffect*> effect { nullptr };   // null: closing or closed, no call enters
    std::atomic<int> inFlight { 0 };
    bool inUse = false;                         // (under lifecycleMutex) until the close is done
    InstanceCalls* next = nullptr;              // set before the record is published, never changed
    DeferredHostCalls deferred;                 // what waits for the host's next call into the instance
    // The callback the host made the instance with, and the instance it was made for: kept until
    // the close is done, so that what the framework asks of the host while it closes the instance
    // still reaches that host (and never another one of the process).
    std::atomic<audioMasterCallback> host { nullptr };
    std::atomic<const AEffect*> madeFor { nullptr };
};

std::atomic<InstanceCalls*> instanceCallRecords { nullptr };

// The records go with the library.
struct InstanceCallRecordsOwner
{
    ~InstanceCallRecordsOwner()
    {
        for (auto* record = instanceCallRecords.exchange (nullptr); record != nullptr;)
            delete std::exchange (record, record->next);
    }
} instanceCallRecordsOwner;

/** A record for a new instance made with the host's callback `host` (under lifecycleMutex). */
InstanceCalls* claimRecord (AEffect* effect, audioMasterCallback host)
{
    auto* record = instanceCallRecords.load (std::memory_order_acquire);
    while (record != nullptr && record->inUse)
        record = record->next;

    if (record == nullptr)
    {
        record = new InstanceCalls();
        record->next = instanceCallRecords.load (std::memory_order_relaxed);
        instanceCallRecords.store (record, std::memory_order_release);
    }
    // Sized before the record names the instance: nothing keeps into it until then.
    record->deferred.reset (effect->numParams);
    record->host.store (host, std::memory_order_release);
    record->madeFor.store (effect, std::memory_order_release);
    record->inUse = true;
    record->effect.store (effect);
    return record;
}

InstanceCalls* recordOf (const AEffect* effect) noexcept
{
    if (effect == nullptr)
        return nullptr;   // (the records of closed instances name none)
    for (auto* record = instanceCallRecords.load (std::memory_order_acquire); record != nullptr; record = record->next)
        if (record->effect.load() == effect)
            return record;
    return nullptr;
}

// Calls of the guard in progress on this thread: those under lifecycleMutex, and the counted ones.
thread_local int guardedCallDepth = 0;
thread_local int instanceCallDepth = 0;

// The host's calls in progress on this thread (into any instance), and the entry calls that make
// one. The plug-in calls its host at once only from a thread inside such a call: a host's
// callback may touch its windows and its project, and a call from a thread outside every call of
// the host's (the framework's own message thread once the editor has closed, the guard's idle
// stand-in) races whatever the host does meanwhile. A call made on the host's thread inside its
// call into another instance is no race: all editors share one framework and one message queue,
// so a host that idles every editor from one thread dispatches the events of each inside its
// call into any of them, and that is how editors have always reached such hosts. What comes from
// elsewhere waits for the host's next call into the instance (see DeferredHostCalls).
thread_local int hostCallDepth = 0;
thread_local int entryCallDepth = 0;

// Whether the innermost host call on this thread takes display and I/O updates and size
// requests: a dispatcher call other than the block's events. The audio thread's calls (the
// block, its events) and the parameter functions are no place for a host to redraw or resize.
thread_local bool innermostCallTakesUpdates = false;

enum class CallKind { takesUpdates, audioOrParameter };

/** One call of the host's on this thread. Allocates nothing. */
struct HostCall
{
    explicit HostCall (CallKind kind) noexcept
        : outerTakesUpdates (innermostCallTakesUpdates)
    {
        ++hostCallDepth;
        innermostCallTakesUpdates = kind == CallKind::takesUpdates;
    }

    ~HostCall()
    {
        --hostCallDepth;
        innermostCallTakesUpdates = outerTakesUpdates;
    }

    HostCall (const HostCall&) = delete;
    HostCall& operator= (const HostCall&) = delete;

private:
    const bool outerTakesUpdates;
};

/** One entry call of the host's (making an instance) on this thread, with the host's callback. */
thread_local audioMasterCallback entryCallHost = nullptr;

struct EntryCall
{
    explicit EntryCall (audioMasterCallback host) noexcept : outerHost (entryCallHost)
    {
        ++entryCallDepth;
        entryCallHost = host;
    }

    ~EntryCall()
    {
        --entryCallDepth;
        entryCallHost = outerHost;
    }

    EntryCall (const EntryCall&) = delete;
    EntryCall& operator= (const EntryCall&) = delete;

private:
    const audioMasterCallback outerHost;
};

bool isUpdate (VstInt32 opcode) noexcept
{
    return opcode == audioMasterUpdateDisplay || opcode == audioMasterIOChanged || opcode == audioMasterSizeWindow;
}

/** Whether the host may hear `opcode` on this thread now. */
bool hostMayHearNow (VstInt32 opcode) noexcept
{
    if (entryCallDepth > 0)
        return true;
    if (hostCallDepth == 0)
        return false;
    return ! isUpdate (opcode) || innermostCallTakesUpdates;
}

// Closes a host asked for from inside a call of the guard on this thread (from a callback the
// plug-in made to it): done once the outermost call on the thread has returned, never under the
// feet of the code that called the host, and never waiting for a count that the thread itself holds.
// (Kept process-wide under lifecycleMutex, with a plain count per thread: a thread-local object
// with a destructor would keep the library from unloading while the host's threads live.)
struct DeferredClose
{
    std::thread::id thread;
    AEffect* effect;
    InstanceCalls* record;
};
std::vector<DeferredClose> deferredCloses;
thread_local int deferredClosesOfThisThread = 0;

bool isLive (const AEffect* effect)
{
    return std::find (liveInstances.begin(), liveInstances.end(), effect) != liveInstances.end();
}

VstIntPtr closeWhenCallsEnded (AEffect* effect, InstanceCalls* record, VstInt32 index, VstIntPtr value, void* ptr, float opt);

void runDeferredClosesOnceOutermost()
{
    if (guardedCallDepth > 0 || instanceCallDepth > 0)
        return;
    while (deferredClosesOfThisThread > 0)
    {
        DeferredClose next {};
        {
            const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
            const auto mine = std::find_if (deferredCloses.begin(), deferredCloses.end(), [] (const DeferredClose& d)
                                            { return d.thread == std::this_thread::get_id(); });
            if (mine == deferredCloses.end())
            {
                deferredClosesOfThisThread = 0;
                return;
            }
            next = *mine;
            deferredCloses.erase (mine);
            --deferredClosesOfThisThread;
        }
        closeWhenCallsEnded (next.effect, next.record, 0, 0, nullptr, 0.0f);
    }
}

/** One call of the guard on this thread. Made before lifecycleMutex is taken, so that when the
    outermost ends the closes asked for meanwhile run after the lock has been let go. */
struct GuardedCall
{
    GuardedCall() { ++guardedCallDepth; }

    ~GuardedCall()
    {
        --guardedCallDepth;
        runDeferredClosesOnceOutermost();
    }

    GuardedCall (const GuardedCall&) = delete;
    GuardedCall& operator= (const GuardedCall&) = delete;
};

/** One counted call on `effect`: entered() is false for an instance closing or closed (or never
    made here), and then the call must not reach the framework. Lock-free, allocates nothing. */
class InstanceCall
{
public:
    explicit InstanceCall (const AEffect* effect) noexcept
    {
        if (auto* found = recordOf (effect))
        {
            found->inFlight.fetch_add (1);
            if (found->effect.load() == effect)
            {
                record = found;
                ++instanceCallDepth;
                return;
            }
            found->inFlight.fetch_sub (1);
        }
    }

    ~InstanceCall()
    {
        if (record == nullptr)
            return;
        record->inFlight.fetch_sub (1, std::memory_order_release);
        --instanceCallDepth;
        if (deferredClosesOfThisThread > 0)
            runDeferredClosesOnceOutermost();
    }

    bool entered() const noexcept { return record != nullptr; }
    InstanceCalls* instance() const noexcept { return record; }

    InstanceCall (const InstanceCall&) = delete;
    InstanceCall& operator= (const InstanceCall&) = delete;

private:
    InstanceCalls* record = nullptr;
};

//==============================================================================
// While an editor exists, the framework's message thread is parked and messages (paints,
// timers, the editor's polling) are dispatched only inside the host's editor and idle calls. A
// host that never sends idle calls would get an editor that never paints. So from the first
// editor call on, a thread of the guard's own stands in for the missing idle calls: when no idle
// call has come for `idleCallsMissingAfter`, it dispatches what waits, as the message thread,
// under lifecycleMutex like every other dispatch, and only while the framework's own message
// thread is parked. It only tries the lock, never waits for it, so it never holds up a host
// thread beyond one pass, and stopping it under the lock (at the last close) cannot deadlock.
// Once idle calls come again it stands aside: the host's calls dispatch as before.
constexpr auto idleCallsMissingAfter = std::chrono::milliseconds (200);
constexpr auto standInPeriod = std::chrono::milliseconds (10);

std::atomic<std::int64_t> lastIdleCallTicks { 0 };

std::int64_t nowTicks() noexcept
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

std::atomic<bool> idleStandInStop { false };

// (under lifecycleMutex) A host that quits without closing its instances leaves it running:
// it is stopped as the library goes, not left for std::thread to end the process.
struct IdleStandInThread
{
    std::thread thread;

    ~IdleStandInThread()
    {
        idleStandInStop.store (true);
        if (thread.joinable())
            thread.join();
    }
} idleStandInThread;

void runIdleStandIn()
{
    const auto missingAfter = std::chrono::duration_cast<std::chrono::steady_clock::duration> (idleCallsMissingAfter).count();

    while (! idleStandInStop.load())
    {
        std::this_thread::sleep_for (standInPeriod);
        if (nowTicks() - lastIdleCallTicks.load() < missingAfter)
            continue;

        const GuardedCall call;
        const std::unique_lock<std::recursive_mutex> lock (lifecycleMutex, std::try_to_lock);
        if (lock.owns_lock() && openInstances > 0 && ! idleStandInStop.load())
            vantorDispatchWaitingMessages();
    }
}

/** Starts the stand-in unless it runs (under lifecycleMutex). */
void startIdleStandIn()
{
    if (idleStandInThread.thread.joinable())
        return;
    lastIdleCallTicks.store (nowTicks());
    idleStandInStop.store (false);
    idleStandInThread.thread = std::thread (&runIdleStandIn);
}

/** Stops the stand-in (under lifecycleMutex), before the framework ends. */
void stopIdleStandIn()
{
    if (! idleStandInThread.thread.joinable())
        return;
    idleStandInStop.store (true);
    if (idleStandInThread.thread.get_id() == std::this_thread::get_id())
        idleStandInThread.thread.detach();   // a host closed the last instance from a callback of one of its passes
    else
        idleStandInThread.thread.join();
}

//==============================================================================
/** Runs `request` for a live `effect` with the calling thread as the message thread. */
template <typename Request>
VstIntPtr onMessageThread (AEffect* effect, bool closeEditorWindowsFirst, Request&& request)
{
    const GuardedCall call;
    const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
    if (! isLive (effect))
        return 0;

    return vantorRunAsMessageThread (effect->object, closeEditorWindowsFirst, request);
}

//==============================================================================
// The framework calls the host through guardedHost, which reaches the callback the instance was
// made with (a process may hold several hosts, each with its own), tells the editor when the host
// refuses a new window size (it then keeps its window as it was, and the editor must go back to
// that size), keeps a restore's parameter values from reaching the host as edits (see
// HostReportMute), gives a host that tells no version the plug-in's own, and keeps what comes
// from a thread outside the host's calls for the host's next call (see hostMayHearNow).

audioMasterCallback hostCallbackOf (const AEffect* effect) noexcept
{
    if (effect != nullptr)
        for (auto* record = instanceCallRecords.load (std::memory_order_acquire); record != nullptr; record = record->next)
            if (record->madeFor.load (std::memory_order_acquire) == effect)
                return record->host.load (std::memory_order_acquire);

    // Inside the entry call the instance has no record yet; an instance long closed has no host.
    return entryCallHost;
}

/** The host's callback `host` itself, from a thread the host is calling on. */
VstIntPtr callHost (audioMasterCallback host, AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    const auto result = host != nullptr ? host (effect, opcode, index, value, ptr, opt) : 0;

    // The framework opens no instance for a host without a version; a host that answers every
    // call with 0 (the plainest one) is taken as one of the version the plug-in is built for.
    if (opcode == audioMasterVersion && result == 0)
        return kVstVersion;

    if (opcode == audioMasterSizeWindow && result == 0 && effect != nullptr)
        vantorEditorSizeRefused (effect->object, index, (int) value);

    return result;
}

VstIntPtr callHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return callHost (hostCallbackOf (effect), effect, opcode, index, value, ptr, opt);
}

/** Tells `effect`'s waiting parameter calls through the host's callback, parameter `first`
    first. A value is told as the plug-in holds it now: a host that set the parameter itself
    after the report was kept hears its own value back, never an older one. (Before the
    framework lets go of the instance: it reads the value.) */
void tellParameters (AEffect* effect, InstanceCalls& record, int first = -1)
{
    const auto host = record.host.load (std::memory_order_acquire);
    record.deferred.tellParameters ([host, effect] (VstInt32 opcode, VstInt32 index, float value)
    {
        if (opcode == audioMasterAutomate)
            value = frameworkGetParameter.load (std::memory_order_acquire) (effect, index);
        callHost (host, effect, opcode, index, 0, nullptr, value);
    }, first);
}

VstIntPtr VSTCALLBACK guardedHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Only automation reports are looked at: the audio thread's calls (the time info) pass
    // without touching the mute's per-thread state.
    if (opcode == audioMasterAutomate && HostReportMute::dropsReportFrom (effect))
        return 0;

    if (DeferredHostCalls::isParameterCall (opcode))
    {
        // Values and gestures go through the instance's record whatever the thread, so each
        // gesture reaches the host whole: told now on a host's thread, after what waited.
        const InstanceCall call (effect);
        if (! call.entered())
            return entryCallDepth > 0 ? callHost (effect, opcode, index, value, ptr, opt) : 0;

        auto& record = *call.instance();
        record.deferred.keep (opcode, index, value, ptr, opt);
        if (hostMayHearNow (opcode))
            tellParameters (effect, record, index);
        return 0;
    }

    if (hostMayHearNow (opcode))
        return callHost (effect, opcode, index, value, ptr, opt);

    // Counted on the instance, so that its close waits for it and a closed one keeps nothing.
    const InstanceCall call (effect);
    return call.entered() ? call.instance()->deferred.keep (opcode, index, value, ptr, opt)
                          : DeferredHostCalls::plainAnswer (opcode, ptr);
}

/** Tells the host what waited for its call into `effect`, from inside that call (the caller
    holds a counted call on the instance, or lifecycleMutex with the instance live). Parameter
    calls in any call, the audio thread's included; updates and the editor's size only where
    hostMayHearNow lets them through, the size as the message thread, whose answer the editor
    must hear. */
void tellWhatWaited (AEffect* effect)
{
    auto* record = recordOf (effect);
    if (record == nullptr || ! record->deferred.anythingWaits())
        return;

    tellParameters (effect, *record);

    if (! record->deferred.updatesWait() || ! hostMayHearNow (audioMasterUpdateDisplay))
        return;
    record->deferred.tellUpdates ([effect] (VstInt32 opcode, VstInt32 index, float value)
                                  { callHost (effect, opcode, index, 0, nullptr, value); });

    int width = 0, height = 0;
    if (record->deferred.sizeRequestWaits())
    {
        const GuardedCall call;
        const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
        if (isLive (effect) && record->deferred.takeSize (width, height))
            vantorRunAsMessageThread (effect->object, false, [&]
                                      { return callHost (effect, audioMasterSizeWindow, width, height, nullptr, 0.0f); });
    }
}

// Asked once after a restore the host was not told of value by value: it reads every value again.
void requestHostDisplayUpdate (void* effect)
{
    if (effect != nullptr)
        guardedHost (static_cast<AEffect*> (effect), audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
}

//==============================================================================
/** What the musician started in `effect`'s editor is finished and told now, inside the host's
    call, as the message thread: the host is about to close the editor, or to take the state.
    Once the editor has gone, the framework's own message thread runs the timers and updates
    again, and nothing it has to tell reaches the host before the host's next call; a state taken
    before a load is made holds the sound before it, and what the host hears of the load after it
    has saved marks the saved project modified again. So what the musician did just before (a
    click still waiting) is dispatched first, a preset load still waiting for its fade is made,
    the editor's refresh after it runs, the load counts as settled, an edit outside the
    parameters is heard though a button may still be held, and the updates all this posts are
    dispatched and told. */
enum class HostIsAbout { toCloseTheEditor, toTakeTheState };

void finishMusiciansEdits (AEffect* effect, HostIsAbout next)
{
    vantorDispatchWaitingMessages();
    vantorFinishPendingPresetLoad (effect->object);
    vantorDispatchWaitingMessages();   // the editor hears of the load
    if (next == HostIsAbout::toCloseTheEditor)
        vantorFinishEditsBeforeEditorCloses (effect->object);
    else
        vantorFinishEditsBeforeStateIsTaken (effect->object);
    vantorDispatchWaitingMessages();
    tellWhatWaited (effect);
}

/** The host closes `effect`'s editor (as the message thread, inside the host's call): what the
    musician started in it is finished and told first, and a gesture still held (a knob whose
    button is down) ends after its last value, since the editor that would have ended it goes. */
VstIntPtr closeEditorInsideHostCall (AEffect* effect, const std::function<VstIntPtr()>& closeEditor)
{
    finishMusiciansEdits (effect, HostIsAbout::toCloseTheEditor);
    const auto result = closeEditor();

    if (auto* record = recordOf (effect))
    {
        record->deferred.endOpenGestures();
        tellParameters (effect, *record);
    }
    tellWhatWaited (effect);
    return result;
}

/** The framework's close, once no counted call is left on the instance. */
VstIntPtr closeWhenCallsEnded (AEffect* effect, InstanceCalls* record, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Waited for without the lock: a call in flight may call the host, and the host may make a
    // call that takes the lock from inside it.
    while (record != nullptr && record->inFlight.load (std::memory_order_acquire) > 0)
        std::this_thread::sleep_for (std::chrono::microseconds (200));

    const auto forward = frameworkDispatcher.load (std::memory_order_acquire);
    const GuardedCall call;
    const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);

    // The editor goes first, as the message thread; every gesture the host heard begin has its
    // end before the instance has gone (the host's close is a call of its own, on its thread).
    vantorRunAsMessageThread (effect->object, true, [&]
                              { return forward (effect, effEditClose, 0, 0, nullptr, 0.0f); });
    if (record != nullptr)
    {
        record->deferred.hostSets (-1);   // values wait no longer: only the gestures' ends are told
        record->deferred.endOpenGestures();
        tellParameters (effect, *record);
    }

    VstIntPtr result = 0;
    if (openInstances > 1)
    {
        // Others keep the framework alive: the whole close runs as the message thread.
        result = vantorRunAsMessageThread (effect->object, true, [&]
                                           { return forward (effect, effClose, index, value, ptr, opt); });
    }
    else
    {
        // The last close ends the framework's message thread: the framework's own message
        // thread, running again, serves the rest.
        stopIdleStandIn();
        result = forward (effect, effClose, index, value, ptr, opt);
    }
    if (record != nullptr)
    {
        // The host hears nothing of an instance it closed: what waited is dropped with it.
        record->deferred.clear();
        record->madeFor.store (nullptr, std::memory_order_release);
        record->inUse = false;
    }

    if (--openInstances <= 0)
    {
        openInstances = 0;
        vantorRemoveEditorXErrorHandler();
    }
    return result;
}

VstIntPtr close (AEffect* effect, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    const auto forward = frameworkDispatcher.load (std::memory_order_acquire);

    // A host may close an instance with its editor open: what the musician started in it is
    // finished and told first, as when the host closes the editor, while the instance still
    // takes calls. (Not from inside another call on this thread: that code still runs.)
    if (guardedCallDepth == 0 && instanceCallDepth == 0)
        onMessageThread (effect, true, [&]
                         { return closeEditorInsideHostCall (effect, [&] { return forward (effect, effEditClose, 0, 0, nullptr, 0.0f); }); });

    InstanceCalls* record = nullptr;
    {
        const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
        const auto found = std::find (liveInstances.begin(), liveInstances.end(), effect);
        if (found == liveInstances.end())
            return 0;   // closed already
        liveInstances.erase (found);

        // From here on no new call enters the instance.
        record = recordOf (effect);
        if (record != nullptr)
            record->effect.store (nullptr);

        // From inside another call on this thread: the code that called the host still runs on
        // this instance (or on the framework's message loop); the close waits until it has returned.
        if (guardedCallDepth > 0 || instanceCallDepth > 0)
        {
            deferredCloses.push_back ({ std::this_thread::get_id(), effect, record });
            ++deferredClosesOfThisThread;
            return 1;
        }
    }
    return closeWhenCallsEnded (effect, record, index, value, ptr, opt);
}

bool isContentScaleRequest (VstInt32 index, VstIntPtr value) noexcept
{
    constexpr auto fourChars = [] (const char* c)
    { return (VstInt32) (((uint32_t) (uint8_t) c[0] << 24) | ((uint32_t) (uint8_t) c[1] << 16) | ((uint32_t) (uint8_t) c[2] << 8) | (uint8_t) c[3]); };
    return index == fourChars ("PreS") && value == (VstIntPtr) fourChars ("AeCs");
}

// The framework reads an event list as a count, a reserved word and the pointers that follow;
// this is that layout with room for a fixed number of pointers.
struct FixedEventList
{
    VstInt32 numEvents = 0;
    VstIntPtr reserved = 0;
    VstEvent* events[Vst2DispatchGuard::maxEventsPerForward];
};

static_assert (offsetof (FixedEventList, numEvents) == offsetof (VstEvents, numEvents));
static_assert (offsetof (FixedEventList, reserved) == offsetof (VstEvents, reserved));
static_assert (offsetof (FixedEventList, events) == offsetof (VstEvents, events));
} // namespace

AEffect* Vst2DispatchGuard::install (AEffect* effect) noexcept
{
    if (effect == nullptr || effect->dispatcher == &Vst2DispatchGuard::dispatch || effect->dispatcher == nullptr)
        return effect;

    auto expected = static_cast<AEffectDispatcherProc> (nullptr);
    if (! frameworkDispatcher.compare_exchange_strong (expected, effect->dispatcher, std::memory_order_acq_rel)
        && expected != effect->dispatcher)
        return effect;   // not the dispatcher the guard forwards to: better unguarded than misrouted

    effect->dispatcher = &Vst2DispatchGuard::dispatch;

    // The other functions of the framework's client are one for all instances too.
    const auto wrap = [] (auto& field, auto& framework, auto guarded)
    {
        if (field == nullptr || field == guarded)
            return;
        framework.store (field, std::memory_order_release);
        field = guarded;
    };
    wrap (effect->setParameter, frameworkSetParameter, &Vst2DispatchGuard::setParameter);
    wrap (effect->getParameter, frameworkGetParameter, &Vst2DispatchGuard::getParameter);
    wrap (effect->processReplacing, frameworkProcess, &Vst2DispatchGuard::processReplacing);
    wrap (effect->processDoubleReplacing, frameworkProcessDouble, &Vst2DispatchGuard::processDoubleReplacing);
    return effect;
}

void Vst2DispatchGuard::setParameter (AEffect* effect, VstInt32 index, float value)
{
    const HostCall hostCall (CallKind::audioOrParameter);
    const InstanceCall call (effect);
    if (! call.entered())
        return;

    // The host's own set has the last word: a report of the parameter still waiting is older
    // than it, and is not told after it. (Dropped before the value changes: a report the
    // musician makes meanwhile is told, with the value the plug-in then holds.)
    call.instance()->deferred.hostSets (index);

    // A host that stores values as text sets them again on reopening, rounded: a value that is
    // the plug-in's own to the digits the host kept is that value, and changes nothing.
    if (sameToStoredDigits (frameworkGetParameter.load (std::memory_order_acquire) (effect, index), value))
        return;

    frameworkSetParameter.load (std::memory_order_acquire) (effect, index, value);
}

float Vst2DispatchGuard::getParameter (AEffect* effect, VstInt32 index)
{
    const HostCall hostCall (CallKind::audioOrParameter);
    const InstanceCall call (effect);
    return call.entered() ? frameworkGetParameter.load (std::memory_order_acquire) (effect, index) : 0.0f;
}

void Vst2DispatchGuard::processReplacing (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    const HostCall hostCall (CallKind::audioOrParameter);
    const InstanceCall call (effect);
    if (! call.entered())
        return;
    tellWhatWaited (effect);
    frameworkProcess.load (std::memory_order_acquire) (effect, inputs, outputs, sampleFrames);
}

void Vst2DispatchGuard::processDoubleReplacing (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames)
{
    const HostCall hostCall (CallKind::audioOrParameter);
    const InstanceCall call (effect);
    if (! call.entered())
        return;
    tellWhatWaited (effect);
    frameworkProcessDouble.load (std::memory_order_acquire) (effect, inputs, outputs, sampleFrames);
}

bool Vst2DispatchGuard::sameToStoredDigits (float own, float fromHost) noexcept
{
    if (own == fromHost)
        return true;
    if (! std::isfinite (own) || ! std::isfinite (fromHost) || own == 0.0f)
        return false;

    // Half a unit of the sixth significant digit of the plug-in's value, and the float's own
    // rounding of the host's decimal text on top.
    const double magnitude = std::floor (std::log10 (std::abs ((double) own)));
    const double halfUnit = 0.5 * std::pow (10.0, magnitude - (storedSignificantDigits - 1));
    const double floatSlack = 2.0 * (double) std::numeric_limits<float>::epsilon() * std::abs ((double) own);
    return std::abs ((double) fromHost - (double) own) <= halfUnit + floatSlack;
}

VstIntPtr Vst2DispatchGuard::dispatch (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                       VstIntPtr value, void* ptr, float opt)
{
    // The block's events come on the audio thread: no place for the host to redraw or resize.
    const HostCall hostCall (opcode == effProcessEvents ? CallKind::audioOrParameter : CallKind::takesUpdates);
    const auto forward = frameworkDispatcher.load (std::memory_order_acquire);
    const auto forwardRequest = [&] { return forward (effect, opcode, index, value, ptr, opt); };

    // The calls that run as the message thread tell what waited first, then make their request.
    const auto tellingFirst = [effect] (auto request)
    {
        return [effect, request]
        {
            tellWhatWaited (effect);
            return request();
        };
    };

    switch (opcode)
    {
        case effCanDo:
            // No question, no answer: the framework would compare the missing text.
            if (ptr == nullptr)
                return 0;
            break;

        case effProcessEvents:
        {
            const InstanceCall call (effect);
            if (ptr == nullptr || ! call.entered())
                return 0;
            tellWhatWaited (effect);
            return forwardEvents (effect, index, value, static_cast<VstEvents*> (ptr), opt);
        }

        case effEditOpen:
            // The editor's windows close before the framework looks for modal components.
            return onMessageThread (effect, true, tellingFirst ([&]
                                    {
                                        vantorInstallEditorXErrorHandler();
                                        startIdleStandIn();
                                        return forwardRequest();
                                    }));

        case effEditClose:
            return onMessageThread (effect, true, [&] { return closeEditorInsideHostCall (effect, forwardRequest); });

        case effGetChunk:
            // The state the host takes holds the musician's last step, and the host has heard
            // of it before: with an editor open, what the musician started is finished first (as
            // the message thread). Without one nothing can be waiting, and the state is taken
            // at once, without the lock.
            if (vantorAnyEditorOpen())
                return onMessageThread (effect, false, [&]
                                        {
                                            finishMusiciansEdits (effect, HostIsAbout::toTakeTheState);
                                            return forwardRequest();
                                        });
            break;

        case effEditGetRect:
            // The framework makes the editor here already, and parks its message thread.
            return onMessageThread (effect, false, tellingFirst ([&]
                                    {
                                        startIdleStandIn();
                                        return forwardRequest();
                                    }));

        case effEditIdle:
            // Dispatched here rather than by the framework, whose idle call only returns once
            // the queue is empty: one call handles what waited as it began (see
            // vantorDispatchWaitingMessages).
            lastIdleCallTicks.store (nowTicks());
            return onMessageThread (effect, false, tellingFirst ([]
                                    {
                                        vantorDispatchWaitingMessages();
                                        return (std::intptr_t) 0;
                                    }));

        case effVendorSpecific:
            // The host's display scale resizes the editor.
            if (isContentScaleRequest (index, value))
                return onMessageThread (effect, false, tellingFirst (forwardRequest));
            break;

        case effClose:
            return close (effect, index, value, ptr, opt);

        default:
            break;
    }

    const InstanceCall call (effect);
    if (! call.entered())
        return 0;
    // A state from the host replaces every value the plug-in still had to report.
    if (opcode == effSetChunk)
        call.instance()->deferred.hostSets (-1);
    tellWhatWaited (effect);
    return forwardRequest();
}

VstIntPtr Vst2DispatchGuard::forwardEvents (AEffect* effect, VstInt32 index, VstIntPtr value,
                                            VstEvents* events, float opt)
{
    const auto forward = frameworkDispatcher.load (std::memory_order_acquire);
    const int count = events->numEvents;   // a negative count reads as an empty list

    bool allWellFormed = true;
    for (int i = 0; i < count && allWellFormed; ++i)
        allWellFormed = isWellFormed (events->events[i]);

    // The usual case: nothing to take out, so the host's own list goes on as it came.
    if (allWellFormed)
        return forward (effect, effProcessEvents, index, value, events, opt);

    FixedEventList kept;
    VstIntPtr result = 0;
    bool forwardedAny = false;

    auto forwardKept = [&]
    {
        result = forward (effect, effProcessEvents, index, value, &kept, opt);
        forwardedAny = true;
        kept.numEvents = 0;
    };

    for (int i = 0; i < count; ++i)
    {
        if (! isWellFormed (events->events[i]))
            continue;

        kept.events[kept.numEvents++] = events->events[i];
        if (kept.numEvents == maxEventsPerForward)
            forwardKept();
    }

    // Even a list that lost every event is answered the way the framework answers an empty one.
    if (kept.numEvents > 0 || ! forwardedAny)
        forwardKept();

    return result;
}

bool Vst2DispatchGuard::isWellFormed (const VstEvent* event) noexcept
{
    if (event == nullptr)
        return false;

    if (event->type == kVstSysExType)
    {
        // The framework reads the dump's first byte before its length: a dump needs both.
        const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (event);
        return sysex->sysexDump != nullptr && sysex->dumpBytes > 0;
    }

    // Other types carry their data inside the event, or are ignored by the framework.
    return true;
}

// The names hosts look up. The framework's client exports the same two names under its own
// entry (renamed, and its "main" weak), so these are the ones a host finds.
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host);
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    // Without a callback there is no host to ask anything (the framework would call it at once).
    if (host == nullptr)
        return nullptr;

    const EntryCall entry (host);
    const GuardedCall call;
    const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);

    // Every instance is made with the guard's callback in front of its host's own, whichever
    // callback function made it (a process may hold several hosts, or a plug-in chainer).
    const auto make = [&] { return Vst2DispatchGuard::install (vantorFrameworkVstEntry (&guardedHost)); };
    HostReportMute::setDisplayRequest (&requestHostDisplayUpdate);

    // With other instances open the framework lives on, and an editor of theirs may have handed
    // the message thread to a host thread: the new instance is built as the message thread. The
    // first instance starts the framework, whose entry makes its caller the message thread.
    AEffect* effect = nullptr;
    if (openInstances > 0)
        vantorRunAsMessageThread (nullptr, false, [&]
                                  {
                                      effect = make();
                                      return (std::intptr_t) 0;
                                  });
    else
        effect = make();

    if (effect != nullptr)
    {
        ++openInstances;
        liveInstances.push_back (effect);
        claimRecord (effect, host);
    }
    return effect;
}

// Older hosts look for "main", which C++ cannot name directly.
extern "C" __attribute__ ((visibility ("default"))) AEffect* vantorMainEntry (audioMasterCallback host) asm ("main");
extern "C" __attribute__ ((visibility ("default"))) AEffect* vantorMainEntry (audioMasterCallback host)
{
    return VSTPluginMain (host);
}

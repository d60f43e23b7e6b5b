#include "plugin/Vst2DispatchGuard.h"
#include "plugin/HostReportMute.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// Defined beside the framework's client (plugin/vst2/Vst2ClientUnit.cpp).
std::intptr_t vantorRunAsMessageThread (void* effectObject, bool closeEditorWindowsFirst,
                                        const std::function<std::intptr_t()>& request);
void vantorEditorSizeRefused (void* effectObject, int width, int height);
void vantorInstallEditorXErrorHandler();
void vantorRemoveEditorXErrorHandler();

namespace
{
// The framework's dispatcher, as found on the first effect the guard was installed on.
std::atomic<AEffectDispatcherProc> frameworkDispatcher { nullptr };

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

// Closes a host asked for from inside another call of the guard (from a callback the plug-in made
// to it): done once the outermost call on that thread ends, never under the feet of the code
// that called the host (under lifecycleMutex).
std::vector<AEffect*> deferredCloses;

// Calls of the guard in progress on this thread.
thread_local int guardedCallDepth = 0;

bool isLive (const AEffect* effect)
{
    return std::find (liveInstances.begin(), liveInstances.end(), effect) != liveInstances.end();
}

VstIntPtr closeNow (AEffect* effect, VstInt32 index, VstIntPtr value, void* ptr, float opt);

/** One call of the guard on this thread (taken under lifecycleMutex); when the outermost ends,
    the closes asked for meanwhile are done. */
struct GuardedCall
{
    GuardedCall() { ++guardedCallDepth; }

    ~GuardedCall()
    {
        if (--guardedCallDepth > 0)
            return;
        while (! deferredCloses.empty())
        {
            auto* effect = deferredCloses.back();
            deferredCloses.pop_back();
            closeNow (effect, 0, 0, nullptr, 0.0f);
        }
    }

    GuardedCall (const GuardedCall&) = delete;
    GuardedCall& operator= (const GuardedCall&) = delete;
};

/** Runs `request` for a live `effect` with the calling thread as the message thread. */
template <typename Request>
VstIntPtr onMessageThread (AEffect* effect, bool closeEditorWindowsFirst, Request&& request)
{
    const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
    if (! isLive (effect))
        return 0;

    const GuardedCall call;
    return vantorRunAsMessageThread (effect->object, closeEditorWindowsFirst, request);
}

VstIntPtr closeNow (AEffect* effect, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    const auto forward = frameworkDispatcher.load (std::memory_order_acquire);
    const GuardedCall call;
    VstIntPtr result = 0;

    if (openInstances > 1)
    {
        // Others keep the framework alive: the whole close runs as the message thread.
        result = vantorRunAsMessageThread (effect->object, true, [&]
                                           { return forward (effect, effClose, index, value, ptr, opt); });
    }
    else
    {
        // The last close ends the framework's message thread: the editor goes first, as the
        // message thread; then the framework's own message thread, running again, serves the rest.
        vantorRunAsMessageThread (effect->object, true, [&]
                                  { return forward (effect, effEditClose, 0, 0, nullptr, 0.0f); });
        result = forward (effect, effClose, index, value, ptr, opt);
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
    const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
    const auto found = std::find (liveInstances.begin(), liveInstances.end(), effect);
    if (found == liveInstances.end())
        return 0;   // closed already
    liveInstances.erase (found);

    // From inside another call on this thread: the code that called the host still runs on
    // this instance (or on the framework's message loop); the close waits until it has returned.
    if (guardedCallDepth > 0)
    {
        deferredCloses.push_back (effect);
        return 1;
    }
    return closeNow (effect, index, value, ptr, opt);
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
    return effect;
}

VstIntPtr Vst2DispatchGuard::dispatch (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                       VstIntPtr value, void* ptr, float opt)
{
    const auto forward = frameworkDispatcher.load (std::memory_order_acquire);
    const auto forwardRequest = [&] { return forward (effect, opcode, index, value, ptr, opt); };

    switch (opcode)
    {
        case effCanDo:
            // No question, no answer: the framework would compare the missing text.
            if (ptr == nullptr)
                return 0;
            break;

        case effProcessEvents:
            if (ptr == nullptr)
                return 0;
            return forwardEvents (effect, index, value, static_cast<VstEvents*> (ptr), opt);

        case effEditOpen:
            // The editor's windows close before the framework looks for modal components.
            return onMessageThread (effect, true, [&]
                                    {
                                        vantorInstallEditorXErrorHandler();
                                        return forwardRequest();
                                    });

        case effEditClose:
            return onMessageThread (effect, true, forwardRequest);

        case effEditGetRect:
        case effEditIdle:
            return onMessageThread (effect, false, forwardRequest);

        case effVendorSpecific:
            // The host's display scale resizes the editor.
            if (isContentScaleRequest (index, value))
                return onMessageThread (effect, false, forwardRequest);
            break;

        case effClose:
            return close (effect, index, value, ptr, opt);

        default:
            break;
    }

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

// The host's callback, as the first entry call brought it. The framework calls the host
// through guardedHost, which tells the editor when the host refuses a new window size (it then
// keeps its window as it was, and the editor must go back to that size), and keeps a restore's
// parameter values from reaching the host as edits (see HostReportMute).
static std::atomic<audioMasterCallback> hostCallback { nullptr };

static VstIntPtr VSTCALLBACK guardedHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Only automation reports are looked at: the audio thread's calls (the time info) pass
    // without touching the mute's per-thread state.
    if (opcode == audioMasterAutomate && HostReportMute::dropsReportFrom (effect))
        return 0;

    const auto result = hostCallback.load (std::memory_order_acquire) (effect, opcode, index, value, ptr, opt);

    if (opcode == audioMasterSizeWindow && result == 0 && effect != nullptr)
        vantorEditorSizeRefused (effect->object, index, (int) value);

    return result;
}

// Asked once after a restore the host was not told of value by value: it reads every value again.
static void requestHostDisplayUpdate (void* effect)
{
    if (auto host = hostCallback.load (std::memory_order_acquire); host != nullptr && effect != nullptr)
        host (static_cast<AEffect*> (effect), audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
}

// The names hosts look up. The framework's client exports the same two names under its own
// entry (renamed, and its "main" weak), so these are the ones a host finds.
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host);
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
    const GuardedCall call;

    // A second host callback in the same process (rare) goes to the framework unguarded.
    auto expected = static_cast<audioMasterCallback> (nullptr);
    const bool guarded = host != nullptr
                         && (hostCallback.compare_exchange_strong (expected, host, std::memory_order_acq_rel) || expected == host);
    const auto make = [&] { return Vst2DispatchGuard::install (vantorFrameworkVstEntry (guarded ? &guardedHost : host)); };
    if (guarded)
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
    }
    return effect;
}

// Older hosts look for "main", which C++ cannot name directly.
extern "C" __attribute__ ((visibility ("default"))) AEffect* vantorMainEntry (audioMasterCallback host) asm ("main");
extern "C" __attribute__ ((visibility ("default"))) AEffect* vantorMainEntry (audioMasterCallback host)
{
    return VSTPluginMain (host);
}

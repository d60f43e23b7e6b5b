#include "plugin/Vst2DispatchGuard.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>

// Defined beside the framework's client (plugin/vst2/Vst2ClientUnit.cpp).
std::intptr_t vantorCloseEditorWindowsThen (void* effectObject, bool holdDuringRequest,
                                            const std::function<std::intptr_t()>& request);
void vantorEditorSizeRefused (void* effectObject, int width, int height);
void vantorInstallEditorXErrorHandler();
void vantorRemoveEditorXErrorHandler();

namespace
{
// The framework's dispatcher, as found on the first effect the guard was installed on.
std::atomic<AEffectDispatcherProc> frameworkDispatcher { nullptr };

// Hosts open and close instances on whatever threads they like, several at once. The framework's
// client is not made for that on this platform:
//   - its library lifetime is a plain counter that every entry call and every instance raises and
//     every return and close lowers; two threads at once lose a step, the count reaches zero while
//     instances live, and the last close deletes the message manager under the message thread
//     (a crash in that thread's event loop, or in whatever it was running);
//   - an entry call and an idle call make their caller the message thread and park the real one
//     until the last of them ends; with two at once the first caller, already returned, still
//     counts as the message thread, skips every message thread lock when it restores or closes its
//     instance, and the message thread, restarted by the other, runs that instance's timers under
//     its feet; an idle call during another thread's entry call dispatches the timers of the
//     instance being built, before its parameter tree is complete.
// One of these calls at a time keeps both whole: every change of the counter, of the message
// thread and of the library's life happens with no other in flight. None of them waits for a
// thread that needs this lock (the message thread never calls the dispatcher), so it cannot
// deadlock; it is recursive for hosts that call back in from inside one of them.
std::recursive_mutex lifecycleMutex;

// Instances made and not yet closed (changed under lifecycleMutex): the editor's X error handler
// goes when the last one closes, before the host can unload the library that holds it.
int openInstances = 0;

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
        {
            const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
            vantorInstallEditorXErrorHandler();
        }
            [[fallthrough]];

        case effEditClose:
            // The editor's windows close before the framework looks for modal components.
            return vantorCloseEditorWindowsThen (effect->object, true, [&]
                                                 { return forward (effect, opcode, index, value, ptr, opt); });

        case effClose:
        {
            const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
            const auto result = vantorCloseEditorWindowsThen (effect->object, false, [&]
                                                              { return forward (effect, opcode, index, value, ptr, opt); });
            if (--openInstances <= 0)
            {
                openInstances = 0;
                vantorRemoveEditorXErrorHandler();
            }
            return result;
        }

        case effEditIdle:
        {
            const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);
            return forward (effect, opcode, index, value, ptr, opt);
        }

        default:
            break;
    }

    return forward (effect, opcode, index, value, ptr, opt);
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
// keeps its window as it was, and the editor must go back to that size).
static std::atomic<audioMasterCallback> hostCallback { nullptr };

static VstIntPtr VSTCALLBACK guardedHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    const auto result = hostCallback.load (std::memory_order_acquire) (effect, opcode, index, value, ptr, opt);

    if (opcode == audioMasterSizeWindow && result == 0 && effect != nullptr)
        vantorEditorSizeRefused (effect->object, index, (int) value);

    return result;
}

// The names hosts look up. The framework's client exports the same two names under its own
// entry (renamed, and its "main" weak), so these are the ones a host finds.
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host);
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    const std::lock_guard<std::recursive_mutex> lock (lifecycleMutex);

    // A second host callback in the same process (rare) goes to the framework unguarded.
    auto expected = static_cast<audioMasterCallback> (nullptr);
    const bool guarded = host != nullptr
                         && (hostCallback.compare_exchange_strong (expected, host, std::memory_order_acq_rel) || expected == host);
    auto* effect = Vst2DispatchGuard::install (vantorFrameworkVstEntry (guarded ? &guardedHost : host));
    if (effect != nullptr)
        ++openInstances;
    return effect;
}

// Older hosts look for "main", which C++ cannot name directly.
extern "C" __attribute__ ((visibility ("default"))) AEffect* vantorMainEntry (audioMasterCallback host) asm ("main");
extern "C" __attribute__ ((visibility ("default"))) AEffect* vantorMainEntry (audioMasterCallback host)
{
    return VSTPluginMain (host);
}

#include "plugin/Vst2HostCalls.h"
#include "plugin/HostReportMute.h"
#include "plugin/Vst2InstanceRecords.h"

#include <atomic>
#include <cmath>
#include <limits>

// Defined beside the framework's client (plugin/vst2/Vst2ClientUnit.cpp).
void vantorEditorSizeRefused (void* effectObject, int width, int height);

namespace
{
// The host's calls in progress on this thread (into any instance), and the entry calls that make
// one. A call made on the host's thread inside its call into another instance is no race: all
// editors share one framework and one message queue, so a host that idles every editor from one
// thread dispatches the events of each inside its call into any of them, and that is how editors
// have always reached such hosts.
thread_local int hostCallDepth = 0;
thread_local int entryCallDepth = 0;
thread_local bool innermostCallTakesUpdates = false;
thread_local audioMasterCallback entryCallHost = nullptr;

// The plug-in's calls to its host in progress on this thread.
thread_local int callbackDepth = 0;

std::atomic<AEffectGetParameterProc> valueReader { nullptr };
std::atomic<void (*)()> beforeCallback { nullptr }, afterCallback { nullptr };

bool isUpdate (VstInt32 opcode) noexcept
{
    return opcode == audioMasterUpdateDisplay || opcode == audioMasterIOChanged || opcode == audioMasterSizeWindow;
}

audioMasterCallback hostOf (const AEffect* effect) noexcept
{
    if (const auto host = Vst2InstanceRecord::hostCallbackOf (effect))
        return host;
    // Inside the entry call the instance has no record yet; an instance long closed has no host.
    return entryCallHost;
}

/** The host's callback `host` itself, from a thread the host is calling on. */
VstIntPtr callHostThrough (audioMasterCallback host, AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    VstIntPtr result = 0;
    if (host != nullptr)
    {
        ++callbackDepth;
        if (const auto before = beforeCallback.load (std::memory_order_acquire))
            before();
        result = host (effect, opcode, index, value, ptr, opt);
        if (const auto after = afterCallback.load (std::memory_order_acquire))
            after();
        --callbackDepth;
    }

    // The framework opens no instance for a host without a version; a host that answers every
    // call with 0 (the plainest one) is taken as one of the version the plug-in is built for.
    if (opcode == audioMasterVersion && result == 0)
        return kVstVersion;

    if (opcode == audioMasterSizeWindow && result == 0 && effect != nullptr)
        vantorEditorSizeRefused (effect->object, index, (int) value);

    return result;
}

/** Tells `effect`'s waiting parameter calls through the host's callback, parameter `first`
    first. A value is told as the plug-in holds it now: a host that set the parameter itself
    after the report was kept hears its own value back, never an older one. (Before the
    framework lets go of the instance: it reads the value.) */
void tellParameters (AEffect* effect, Vst2InstanceRecord& record, int first = -1)
{
    const auto host = record.host.load (std::memory_order_acquire);
    record.deferred.tellParameters ([host, effect] (VstInt32 opcode, VstInt32 index, float value)
    {
        if (opcode == audioMasterAutomate)
            if (const auto read = valueReader.load (std::memory_order_acquire))
                value = read (effect, index);
        callHostThrough (host, effect, opcode, index, 0, nullptr, value);
    }, first);
}
} // namespace

//==============================================================================
Vst2HostCalls::HostCall::HostCall (CallKind kind) noexcept
    : outerTakesUpdates (innermostCallTakesUpdates)
{
    ++hostCallDepth;
    innermostCallTakesUpdates = kind == CallKind::takesUpdates;
}

Vst2HostCalls::HostCall::~HostCall()
{
    --hostCallDepth;
    innermostCallTakesUpdates = outerTakesUpdates;
}

Vst2HostCalls::EntryCall::EntryCall (audioMasterCallback host) noexcept : outerHost (entryCallHost)
{
    ++entryCallDepth;
    entryCallHost = host;
}

Vst2HostCalls::EntryCall::~EntryCall()
{
    --entryCallDepth;
    entryCallHost = outerHost;
}

//==============================================================================
bool Vst2HostCalls::hostMayHearNow (VstInt32 opcode) noexcept
{
    if (entryCallDepth > 0)
        return true;
    if (hostCallDepth == 0)
        return false;
    return ! isUpdate (opcode) || innermostCallTakesUpdates;
}

bool Vst2HostCalls::insideACallbackToTheHost() noexcept
{
    return callbackDepth > 0;
}

VstIntPtr Vst2HostCalls::callHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return callHostThrough (hostOf (effect), effect, opcode, index, value, ptr, opt);
}

// The framework calls the host through here. It reaches the callback the instance was made with
// (a process may hold several hosts, each with its own), tells the editor when the host refuses a
// new window size (it then keeps its window as it was, and the editor must go back to that size),
// keeps a restore's parameter values from reaching the host as edits (see HostReportMute), gives
// a host that tells no version the plug-in's own, and keeps what comes from a thread outside the
// host's calls for the host's next call.
VstIntPtr VSTCALLBACK Vst2HostCalls::guardedHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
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

void Vst2HostCalls::tellWaitingCalls (AEffect* effect, int first)
{
    auto* record = Vst2InstanceRecord::recordOf (effect);
    if (record == nullptr || ! record->deferred.anythingWaits())
        return;

    tellParameters (effect, *record, first);

    if (! record->deferred.updatesWait() || ! hostMayHearNow (audioMasterUpdateDisplay))
        return;
    record->deferred.tellUpdates ([effect] (VstInt32 opcode, VstInt32 index, float value)
                                  { callHost (effect, opcode, index, 0, nullptr, value); });
}

void Vst2HostCalls::endOpenGestures (AEffect* effect, Vst2InstanceRecord& record)
{
    record.deferred.endOpenGestures();
    tellParameters (effect, record);
}

void Vst2HostCalls::requestHostDisplayUpdate (void* effect)
{
    if (effect != nullptr)
        guardedHost (static_cast<AEffect*> (effect), audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
}

void Vst2HostCalls::observeCallbacks (void (*before)(), void (*after)()) noexcept
{
    beforeCallback.store (before, std::memory_order_release);
    afterCallback.store (after, std::memory_order_release);
}

void Vst2HostCalls::setValueReader (AEffectGetParameterProc reader) noexcept
{
    valueReader.store (reader, std::memory_order_release);
}

bool Vst2HostCalls::sameToStoredDigits (float own, float fromHost) noexcept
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

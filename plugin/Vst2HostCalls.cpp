#include "plugin/Vst2HostCalls.h"
#include "plugin/HostReportMute.h"
#include "plugin/Vst2InstanceRecords.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace
{
// The host's calls in progress on this thread (into any instance). A call made on the host's
// thread inside its call into another instance is no race: all editors share one framework and
// one message queue, so a host that idles every editor from one thread dispatches the events of
// each inside its call into any of them, and that is how editors have always reached such hosts.
thread_local int hostCallDepth = 0;
thread_local bool innermostCallTakesUpdates = false;

// The host's version for the framework's question during the entry call on this thread (0 when
// no entry call runs).
thread_local VstIntPtr entryHostVersion = 0;

// The plug-in's calls to its host in progress on this thread.
thread_local int callbackDepth = 0;

// The instances this thread kept calls for during the host's call in progress, told as the
// outermost call ends. More than fit: every instance with something waiting is told.
constexpr int notedRoom = 16;
thread_local std::array<Vst2InstanceRecord*, notedRoom> noted {};
thread_local int notedCount = 0;
thread_local bool notedOverflow = false;

std::atomic<AEffectGetParameterProc> valueReader { nullptr };
Vst2HostCalls::GuardHooks guardHooks;   // set once, before any instance exists

bool isNoted (const Vst2InstanceRecord* record) noexcept
{
    return std::find (noted.begin(), noted.begin() + notedCount, record) != noted.begin() + notedCount;
}

/** This thread's call keeps calls for `record`'s instance: the call tells them as it ends. */
void note (Vst2InstanceRecord* record) noexcept
{
    if (isNoted (record))
        return;
    if (notedCount < notedRoom)
    {
        noted[(size_t) notedCount++] = record;
        record->tellingAtTheirEnd.fetch_add (1, std::memory_order_acq_rel);
    }
    else
    {
        notedOverflow = true;
    }
}

/** The host's callback `host` itself, from a thread the host is calling on. */
VstIntPtr callHostThrough (audioMasterCallback host, AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    VstIntPtr result = 0;
    if (host != nullptr)
    {
        ++callbackDepth;
        result = host (effect, opcode, index, value, ptr, opt);
        --callbackDepth;
    }

    // The framework opens no instance for a host without a version; a host that answers every
    // call with 0 (the plainest one) is taken as one of the version the plug-in is built for.
    if (opcode == audioMasterVersion && result == 0)
        return kVstVersion;
    return result;
}

/** Tells `effect`'s waiting calls to its host, with the telling mark of `record` held: the
    parameter calls, and where `updatesToo` the display and I/O updates and the editor's size.
    A value is told as the plug-in holds it now: a host that set the parameter itself after the
    report was kept hears its own value back, never an older one. It is read with the instance
    counted, and only while it is live; the host is called with nothing counted, so a close the
    host's callback waits for is never held up here. */
void tellHeld (AEffect* effect, Vst2InstanceRecord& record, bool updatesToo)
{
    const auto host = record.host.load (std::memory_order_acquire);
    record.deferred.tellHeldParameters ([host, effect] (VstInt32 opcode, VstInt32 index, float value)
    {
        if (opcode == audioMasterAutomate)
        {
            const InstanceCall live (effect);
            const auto read = valueReader.load (std::memory_order_acquire);
            if (! live.entered() || read == nullptr)
                return;   // the instance closes: the host hears no more values of it
            value = read (effect, index);
        }
        callHostThrough (host, effect, opcode, index, 0, nullptr, value);
    });

    if (! updatesToo)
        return;
    record.deferred.tellUpdates ([host, effect] (VstInt32 opcode, VstInt32 index, float value)
                                 { callHostThrough (host, effect, opcode, index, 0, nullptr, value); });
    if (record.deferred.sizeRequestWaits() && guardHooks.tellEditorSize != nullptr)
        guardHooks.tellEditorSize (effect, record);
}

/** Ends this thread's telling of `record`, and finishes a close of its instance that another
    thread handed over meanwhile. */
void endTelling (Vst2InstanceRecord& record)
{
    record.deferred.endTelling();
    if (record.closeWaitsForTeller.load (std::memory_order_acquire) && guardHooks.finishHandedOverClose != nullptr)
        guardHooks.finishHandedOverClose (record);
}

/** Tells `record`'s waiting calls, unless another thread tells them (it goes on until nothing
    waits). */
void tell (Vst2InstanceRecord& record, bool updatesToo)
{
    if (! record.deferred.anythingWaits() || ! record.deferred.startTelling())
        return;

    // The instance the record is for, read with the mark held: live, or closing (a close tells
    // the ends of its gestures with the mark before the instance goes, and hands its rest to a
    // thread holding it meanwhile). A record let go of is for nobody.
    if (auto* effect = const_cast<AEffect*> (record.madeFor.load (std::memory_order_acquire)))
        tellHeld (effect, record, updatesToo);
    endTelling (record);
}

/** What the outermost call of the host's on this thread tells as it ends: what the thread kept
    for any instance meanwhile, and what waits for a call into `effect`. Calls the host makes from
    inside these callbacks are nested in this one, and what they keep is told here too. */
void tellAtCallsEnd (AEffect* effect, bool updatesToo)
{
    // What waits for a call into the instance: kept outside every call of the host's (by the
    // framework's own message thread, or the stand-in). What another thread's call kept is that
    // call's to tell, on its own thread, as it ends (the audio thread, say, never tells the
    // gestures the editor's idle call made).
    if (effect != nullptr)
        if (auto* own = Vst2InstanceRecord::recordOf (effect); own != nullptr && ! isNoted (own)
                                                                   && own->tellingAtTheirEnd.load (std::memory_order_acquire) == 0)
            tell (*own, updatesToo);

    for (;;)
    {
        // First noted, first told; a record told is noted again when more is kept for it.
        while (notedCount > 0)
        {
            auto* record = noted.front();
            std::copy (noted.begin() + 1, noted.begin() + notedCount, noted.begin());
            --notedCount;
            tell (*record, updatesToo);
            record->tellingAtTheirEnd.fetch_sub (1, std::memory_order_acq_rel);
        }
        if (! notedOverflow)
            return;
        notedOverflow = false;
        Vst2InstanceRecord::forEachRecord ([updatesToo] (Vst2InstanceRecord& record) { tell (record, updatesToo); });
    }
}
} // namespace

//==============================================================================
Vst2HostCalls::HostCall::HostCall (CallKind kind, AEffect* e) noexcept
    : outerTakesUpdates (innermostCallTakesUpdates), effect (e)
{
    ++hostCallDepth;
    innermostCallTakesUpdates = kind == CallKind::takesUpdates;
}

Vst2HostCalls::HostCall::~HostCall()
{
    // Still counted while it tells: the host's calls from inside its callbacks are nested in it.
    if (hostCallDepth == 1)
        tellAtCallsEnd (effect, innermostCallTakesUpdates);
    --hostCallDepth;
    innermostCallTakesUpdates = outerTakesUpdates;
}

Vst2HostCalls::EntryCall::EntryCall (audioMasterCallback host) : outerVersion (entryHostVersion)
{
    entryHostVersion = callHostThrough (host, nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f);
}

Vst2HostCalls::EntryCall::~EntryCall()
{
    entryHostVersion = outerVersion;
}

//==============================================================================
bool Vst2HostCalls::insideACallbackToTheHost() noexcept
{
    return callbackDepth > 0;
}

VstIntPtr Vst2HostCalls::callHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return callHostThrough (Vst2InstanceRecord::hostCallbackOf (effect), effect, opcode, index, value, ptr, opt);
}

// The framework calls the host through here. A call for the host is kept for its instance, and
// told as the host's call on this thread ends (see the class's notes); a restore's parameter
// values never reach the host as edits (see HostReportMute).
VstIntPtr VSTCALLBACK Vst2HostCalls::guardedHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Only automation reports are looked at: the audio thread's calls (the time info) pass
    // without touching the mute's per-thread state.
    if (opcode == audioMasterAutomate && HostReportMute::dropsReportFrom (effect))
        return 0;

    if (DeferredHostCalls::isKept (opcode))
    {
        // Counted on the instance, so that its close waits for it and a closed one keeps nothing.
        // An instance being made has no record yet: the host does not know it, and its making
        // is no edit.
        const InstanceCall call (effect);
        if (! call.entered())
            return DeferredHostCalls::plainAnswer (opcode, ptr);
        const auto answer = call.instance()->deferred.keep (opcode, index, value, ptr, opt);
        if (hostCallDepth > 0)
            note (call.instance());
        return answer;
    }

    if (opcode == audioMasterVersion)
        return entryHostVersion != 0 ? entryHostVersion : kVstVersion;

    const bool turnHeld = guardHooks.turnHeldHere != nullptr && guardHooks.turnHeldHere();
    if (hostCallDepth > 0 && ! turnHeld)
        return callHost (effect, opcode, index, value, ptr, opt);
    return DeferredHostCalls::plainAnswer (opcode, ptr);
}

void Vst2HostCalls::tellWhatWaits (AEffect* effect)
{
    if (auto* record = Vst2InstanceRecord::recordOf (effect))
        tell (*record, innermostCallTakesUpdates);
}

bool Vst2HostCalls::tellBeforeCloseOrHandOver (AEffect* effect, Vst2InstanceRecord& record)
{
    // The mark for the teller first, then the try: a teller that ends its telling after this
    // finds the mark and finishes the close; one that ended before left the telling free.
    record.closeWaitsForTeller.store (true, std::memory_order_release);
    if (! record.deferred.startTelling())
        return false;
    if (! record.closeWaitsForTeller.exchange (false, std::memory_order_acq_rel))
    {
        // Another thread took the close between the two steps: it is its to finish.
        record.deferred.endTelling();
        return false;
    }
    tellHeld (effect, record, false);
    record.deferred.clear();   // nothing else reaches the host for an instance that goes
    record.deferred.endTelling();
    return true;
}

void Vst2HostCalls::requestHostDisplayUpdate (void* effect)
{
    if (effect != nullptr)
        guardedHost (static_cast<AEffect*> (effect), audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
}

void Vst2HostCalls::setGuardHooks (const GuardHooks& hooks) noexcept
{
    // Once, before the first instance exists: every later read is after it.
    static std::once_flag once;
    std::call_once (once, [&] { guardHooks = hooks; });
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

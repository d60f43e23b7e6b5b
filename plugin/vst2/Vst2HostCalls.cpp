#include "plugin/vst2/Vst2HostCalls.h"
#include "plugin/HostReportMute.h"
#include "plugin/vst2/Vst2InstanceRecords.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

namespace
{
// The host's calls in progress on this thread (into any instance). A call made on the host's
// thread inside its call into another instance is no race: all editors share one framework and
// one message queue, so a host that idles every editor from one thread dispatches the events of
// each inside its call into any of them, and that is how editors have always reached such hosts.
thread_local int hostCallDepth = 0;
thread_local Vst2HostCalls::CallKind innermostCallKind = Vst2HostCalls::CallKind::takesUpdates;

// The host's version for the framework's question during the entry call on this thread (0 when
// no entry call runs).
thread_local VstIntPtr entryHostVersion = 0;

// The plug-in's calls to its host in progress on this thread.
thread_local int callbackDepth = 0;

// The told parameter callback this thread is inside (the innermost), and the value it stands for.
struct ToldValue
{
    const AEffect* effect = nullptr;
    int index = -1;
    float value = 0.0f;
};
thread_local ToldValue toldValue;

// Rounds of one call's end: what the host's callbacks keep (a set of the state from inside one,
// say) is told in the same call, a few rounds at most; what is kept after the last waits for the
// host's next call, so a host that answers every callback with something new gets its call back.
constexpr int maxRoundsPerCall = 4;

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

/** Calls the host of `record`'s instance `effect`, unless the host's close of it has returned.
    The callback counts itself as starting while it looks, so a close that marks the record
    after the look waits for it to be under way (see Vst2HostCalls::closeToHost). */
VstIntPtr callHostFor (Vst2InstanceRecord& record, AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    record.callbacksStarting.fetch_add (1, std::memory_order_seq_cst);
    if (record.closedToHost.load (std::memory_order_seq_cst))
    {
        record.callbacksStarting.fetch_sub (1, std::memory_order_seq_cst);
        return DeferredHostCalls::plainAnswer (opcode, ptr);
    }
    const auto host = record.host.load (std::memory_order_acquire);
    record.callbacksStarting.fetch_sub (1, std::memory_order_seq_cst);
    return callHostThrough (host, effect, opcode, index, value, ptr, opt);
}

/** What this thread's call of `kind`, ending now, may be told. */
struct Reach
{
    DeferredHostCalls::Reach parameters;
    bool updates;
};

bool onTheBlockThread() { return guardHooks.rendersBlocksHere != nullptr && guardHooks.rendersBlocksHere(); }

/** What a call of `kind` ending now may be told of what `madeHere` (this very call kept it, on
    this thread) or not (kept outside the host's calls: by the editor's events the stand-in ran,
    say). The thread that renders blocks hears no gesture's beginning or end, nor an update the
    editor made; a dispatcher call there still hears the update it made itself (a host that sets
    a state on its audio thread hears its display update). */
Reach reachOf (Vst2HostCalls::CallKind kind, bool madeHere)
{
    using Kind = Vst2HostCalls::CallKind;
    if (kind == Kind::block || onTheBlockThread())
        return { DeferredHostCalls::Reach::valuesOnly, kind == Kind::takesUpdates && madeHere };
    return { DeferredHostCalls::Reach::everything, kind == Kind::takesUpdates };
}

/** Whether a call of `kind` ending now tells what was kept for its instance outside the host's
    calls. On the thread that renders blocks only the block does (values whose gesture's
    beginning the host heard): a state take there tells nothing the editor made, not even a
    value, as editor work has no place inside the audio thread's other calls. */
bool tellsWhatWasKeptOutside (Vst2HostCalls::CallKind kind)
{
    return kind == Vst2HostCalls::CallKind::block || ! onTheBlockThread();
}

/** Tells the host of `record`'s instance `effect` one parameter call, standing for `value`: the
    host reads that value inside it. A beginning or end carries no value of its own for the host.
    A closing instance tells no more values, only the ends of its gestures. */
void tellParameterCall (Vst2InstanceRecord& record, AEffect* effect, VstInt32 opcode, VstInt32 index, float value)
{
    if (opcode == audioMasterAutomate && ! InstanceCall (effect).entered())
        return;
    const auto outer = std::exchange (toldValue, { effect, index, value });
    callHostFor (record, effect, opcode, index, 0, nullptr, opcode == audioMasterAutomate ? value : 0.0f);
    toldValue = outer;
}

/** Tells `effect`'s waiting calls to its host, with the telling mark of `record` held, as far
    as `reach` goes: the parameter calls, and where it says so the display and I/O updates and
    the editor's size. A value is told as the plug-in holds it now: a host that set the parameter
    itself after the report was kept hears its own value back, never an older one. It is read
    with the instance counted, and only while it is live; the host is called with nothing
    counted, so a close the host's callback waits for is never held up here. Inside each
    parameter callback the host reads the value the callback stands for. Nothing is told once the
    host's close of the instance has returned. */
void tellHeld (AEffect* effect, Vst2InstanceRecord& record, Reach reach)
{
    const auto valueNow = [effect] (int index, float kept)
    {
        const InstanceCall live (effect);
        const auto read = valueReader.load (std::memory_order_acquire);
        return live.entered() && read != nullptr ? read (effect, index) : kept;
    };
    record.deferred.tellHeldParameters ([&record, effect] (VstInt32 opcode, VstInt32 index, float value)
                                        { tellParameterCall (record, effect, opcode, index, value); },
                                        -1, reach.parameters, valueNow);

    if (! reach.updates)
        return;
    record.deferred.tellUpdates ([&record, effect] (VstInt32 opcode, VstInt32 index, float value)
                                 { callHostFor (record, effect, opcode, index, 0, nullptr, value); });
    if (record.deferred.sizeRequestWaits() && guardHooks.tellEditorSize != nullptr)
        guardHooks.tellEditorSize (effect, record);
}

/** Tells `record`'s waiting calls as far as `reach` goes, unless another thread tells them (it
    goes on until nothing waits). */
void tell (Vst2InstanceRecord& record, Reach reach)
{
    if (! record.deferred.anythingWaits() || ! record.deferred.startTelling())
        return;

    // The instance the record is for, read with the mark held: live, or closing (a close tells
    // the ends of its gestures with the mark before the instance goes, and hands its rest to a
    // thread holding it meanwhile). A record let go of is for nobody.
    if (auto* effect = const_cast<AEffect*> (record.madeFor.load (std::memory_order_acquire)))
        tellHeld (effect, record, reach);
    record.deferred.endTelling();
}

/** What the outermost call of the host's on this thread tells as it ends: what the thread kept
    for any instance meanwhile, and what waits for a call into `effect`. Calls the host makes from
    inside these callbacks are nested in this one, and what they keep is told here too, in the
    rounds that follow (maxRoundsPerCall at most). */
void tellAtCallsEnd (AEffect* effect, Vst2HostCalls::CallKind kind)
{
    // What waits for a call into the instance: kept outside every call of the host's (by the
    // framework's own message thread, or the stand-in). What another thread's call kept is that
    // call's to tell, on its own thread, as it ends (the audio thread, say, never tells the
    // gestures the editor's idle call made).
    if (effect != nullptr && tellsWhatWasKeptOutside (kind))
        if (auto* own = Vst2InstanceRecord::recordOf (effect); own != nullptr && ! isNoted (own)
                                                                   && own->tellingAtTheirEnd.load (std::memory_order_acquire) == 0)
            tell (*own, reachOf (kind, false));

    const auto reach = reachOf (kind, true);

    for (int round = 0; round < maxRoundsPerCall && (notedCount > 0 || notedOverflow); ++round)
    {
        // The records noted so far, first noted first; what the host's callbacks keep meanwhile
        // notes its record again, for the next round.
        const auto thisRound = noted;
        const int count = std::exchange (notedCount, 0);
        const bool overflow = std::exchange (notedOverflow, false);

        for (int i = 0; i < count; ++i)
        {
            tell (*thisRound[(size_t) i], reach);
            thisRound[(size_t) i]->tellingAtTheirEnd.fetch_sub (1, std::memory_order_acq_rel);
        }
        if (overflow)
            Vst2InstanceRecord::forEachRecord ([reach] (Vst2InstanceRecord& record) { tell (record, reach); });
    }

    // Kept in the last round's callbacks: it waits for the host's next call into its instance.
    for (int i = 0; i < notedCount; ++i)
        noted[(size_t) i]->tellingAtTheirEnd.fetch_sub (1, std::memory_order_acq_rel);
    notedCount = 0;
    notedOverflow = false;
}
} // namespace

//==============================================================================
Vst2HostCalls::HostCall::HostCall (CallKind kind, AEffect* e) noexcept
    : outerKind (innermostCallKind), effect (e)
{
    ++hostCallDepth;
    innermostCallKind = kind;
}

Vst2HostCalls::HostCall::~HostCall()
{
    // Still counted while it tells: the host's calls from inside its callbacks are nested in it.
    if (hostCallDepth == 1)
        tellAtCallsEnd (effect, innermostCallKind);
    --hostCallDepth;
    innermostCallKind = outerKind;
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

bool Vst2HostCalls::valueToldHere (const AEffect* effect, int index, float& value) noexcept
{
    if (callbackDepth == 0 || effect == nullptr || toldValue.effect != effect || toldValue.index != index)
        return false;
    value = toldValue.value;
    return true;
}

void Vst2HostCalls::closeToHost (Vst2InstanceRecord& record) noexcept
{
    record.closedToHost.store (true, std::memory_order_seq_cst);
    // A callback that looked before the mark is under way in a moment; one already under way (it
    // may wait for this very thread) is not waited for.
    while (record.callbacksStarting.load (std::memory_order_seq_cst) > 0)
        std::this_thread::yield();
}

VstIntPtr Vst2HostCalls::callHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (auto* record = Vst2InstanceRecord::recordMadeFor (effect))
        return callHostFor (*record, effect, opcode, index, value, ptr, opt);
    return callHostThrough (nullptr, effect, opcode, index, value, ptr, opt);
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

        // A gesture's beginning or end stands for the parameter's value as it is made: at the
        // press, before the drag moves it, and where the gesture ended.
        if (opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit)
            if (const auto read = valueReader.load (std::memory_order_acquire); read != nullptr && index >= 0 && index < effect->numParams)
                opt = read (effect, index);

        const auto answer = call.instance()->deferred.keep (opcode, index, value, ptr, opt);
        if (hostCallDepth > 0)
            note (call.instance());
        return answer;
    }

    if (opcode == audioMasterVersion)
        return entryHostVersion != 0 ? entryHostVersion : kVstVersion;

    const bool held = guardHooks.holdsWhatTheHostMayWaitFor != nullptr && guardHooks.holdsWhatTheHostMayWaitFor();
    if (hostCallDepth > 0 && ! held)
        return callHost (effect, opcode, index, value, ptr, opt);
    return DeferredHostCalls::plainAnswer (opcode, ptr);
}

void Vst2HostCalls::tellWhatWaits (AEffect* effect)
{
    if (auto* record = Vst2InstanceRecord::recordOf (effect))
        tell (*record, reachOf (innermostCallKind, false));
}

bool Vst2HostCalls::tellBeforeCloseOrHandOver (AEffect* effect, Vst2InstanceRecord& record)
{
    // Either way the host's close returns now. Made from inside one of the callbacks this very
    // thread tells, the close tells the ends of the gestures the host heard begin first, nested
    // in that callback; another thread's telling may be out in the host's callback, waiting for
    // this one: what it still had to tell is not told at all. The close is finished once the
    // telling has ended (by the guard's finisher).
    if (! record.deferred.startTelling())
    {
        if (record.deferred.tellingOnThisThread())
        {
            const auto valueOf = [effect] (int index)
            {
                const auto read = valueReader.load (std::memory_order_acquire);
                return read != nullptr ? read (effect, index) : 0.0f;
            };
            record.deferred.endGesturesInsideTelling ([&record, effect] (VstInt32 opcode, VstInt32 index, float value)
                                                      { tellParameterCall (record, effect, opcode, index, value); },
                                                      valueOf);
            record.deferred.clear();
        }
        closeToHost (record);
        return false;
    }
    tellHeld (effect, record, { DeferredHostCalls::Reach::everything, false });
    record.deferred.clear();   // nothing else reaches the host for an instance that goes
    closeToHost (record);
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

#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

struct Vst2InstanceRecord;

/** The way from the plug-in to its host: which callback a call reaches, on which thread it may
    reach it now, and what waits for the host's next call instead.

    A host's callback may touch its windows and its project, so the plug-in calls it only from a
    thread inside a call of the host's (into any instance, or the entry call that makes one): a
    host's thread in a dispatcher call, an idle call of an editor, or the audio thread in its
    block. All editors share one framework, so a host that idles every editor from one thread runs
    each editor's events inside its call into any of them; such a call on the host's own thread
    reaches it at once. What the plug-in has to tell from a thread outside every host call (the
    framework's own message thread once the editor has closed, the idle stand-in) waits in the
    instance's DeferredHostCalls and is told at the host's next call into the instance, once:
    values and gestures in any call, display and I/O updates and the editor's size only in
    dispatcher calls other than the block's events. Every gesture the host hears is whole: one
    beginning, the values, one end. Each instance reaches the callback it was made with.

    A host that keeps parameter values as text sets them again, rounded, when it reopens a
    project: a value equal to the plug-in's own to the digits such a host stores changes nothing
    (sameToStoredDigits).

    Threads: any, the audio thread included. Nothing here waits for another thread or takes a
    lock: telling what waits is left to the thread already telling, if there is one. Allocates
    nothing. */
class Vst2HostCalls
{
public:
    /** Whether a call of the host's may take display and I/O updates and size requests: a
        dispatcher call other than the block's events. The audio thread's calls (the block, its
        events) and the parameter functions are no place for a host to redraw or resize. */
    enum class CallKind { takesUpdates, audioOrParameter };

    /** One call of the host's on this thread, for as long as it lives. */
    class HostCall
    {
    public:
        explicit HostCall (CallKind kind) noexcept;
        ~HostCall();
        HostCall (const HostCall&) = delete;
        HostCall& operator= (const HostCall&) = delete;

    private:
        const bool outerTakesUpdates;
    };

    /** The host's entry call that makes an instance, with the host's callback, on this thread. */
    class EntryCall
    {
    public:
        explicit EntryCall (audioMasterCallback host) noexcept;
        ~EntryCall();
        EntryCall (const EntryCall&) = delete;
        EntryCall& operator= (const EntryCall&) = delete;

    private:
        const audioMasterCallback outerHost;
    };

    /** The callback every instance is made with: it reaches the host's own (see above). */
    static VstIntPtr VSTCALLBACK guardedHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    /** Whether the host may hear `opcode` on this thread now. */
    static bool hostMayHearNow (VstInt32 opcode) noexcept;

    /** Whether this thread is inside one of the plug-in's calls to its host now (the host may
        have called back in from its callback). */
    static bool insideACallbackToTheHost() noexcept;

    /** Tells the host, from inside its call into `effect`, the parameter calls that waited for it
        (parameter `first` first) and the display and I/O updates, where this call may take them.
        The editor's size is left to the caller (it needs the message thread). The caller holds a
        counted call on the instance, or the message-thread turn with the instance live. */
    static void tellWaitingCalls (AEffect* effect, int first = -1);

    /** Tells the host every gesture it heard begin, or whose beginning waits, has ended (the
        editor that made them has gone), with whatever else of the parameters waits. */
    static void endOpenGestures (AEffect* effect, Vst2InstanceRecord& record);

    /** Calls the host of `effect` (from a thread the host is calling on). */
    static VstIntPtr callHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    /** Asks the host of `effect` once to read every value again (after a restore it was not
        told of value by value). */
    static void requestHostDisplayUpdate (void* effect);

    /** Run on the calling thread around each call of the host's callback (set once by the guard:
        the holder of the message-thread turn marks the time it is out in the host). */
    static void observeCallbacks (void (*before)(), void (*after)()) noexcept;

    /** The framework's own getParameter, with which a waiting value is read when it is told. */
    static void setValueReader (AEffectGetParameterProc reader) noexcept;

    /** Significant digits a host that keeps parameter values as text stores them with. */
    static constexpr int storedSignificantDigits = 6;

    /** Whether a value a host sets is the plug-in's own value `own`, as the host stored it:
        equal to `storedSignificantDigits` significant digits. */
    static bool sameToStoredDigits (float own, float fromHost) noexcept;
};

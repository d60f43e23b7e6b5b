#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

struct Vst2InstanceRecord;

/** The way from the plug-in to its host: which callback a call reaches, and when.

    A host's callback may touch its windows and its project, wait for another thread of the
    host's (a worker it hands an undo snapshot or an autosave to, and joins) or take a lock of the
    host's that another of its threads holds while it calls the plug-in. So the plug-in calls its
    host only from a thread inside a call of the host's, and only where that call holds nothing:
    not the message-thread turn, no lock of the plug-in's or of the framework's (the framework
    tells a parameter's value and gesture from inside the parameter's listener lock), no counted
    call on an instance.

    Every callback the framework or the editor makes (values, gestures' beginnings and ends,
    display and I/O updates, the editor's size) is kept in its instance's DeferredHostCalls, and
    told by the outermost call of the host's on that thread as it ends (HostCall), still inside
    that call: by then the guard has let go of everything, and nothing of the framework's is on
    the stack. What comes from a thread outside every call of the host's (the framework's own
    message thread once the editor has closed, the guard's idle stand-in) waits for the host's
    next call into the instance. What a call may be told depends on its kind (CallKind): the
    thread that renders blocks hears no gesture's beginning or end and no update. Every gesture
    the host hears is whole: one beginning, the values, one end. Each instance reaches the
    callback it was made with.

    What the host's callbacks keep (a state the host sets from inside one, say) is told by the
    same call's end, a few rounds at most: a host whose callback answers every display update
    with a new state gets its call back, and what is left waits for its next call. Inside a told
    parameter callback the host reads the value that callback stands for (valueToldHere). Once
    the host's close of an instance has returned, nothing of it reaches the host any more, from
    any thread (closeToHost).

    The framework's questions want their answer at once: the host's version is asked as the entry
    call begins, before the guard takes anything, and answered from there; the others (the
    block's time and its MIDI out, the process level) are asked of the host where this thread is
    inside a call of the host's and holds neither the turn nor an instance's switch, and get the
    plainest answer elsewhere.
    The block's time and MIDI out are asked from inside the framework's block, under its callback
    lock, as every plug-in of the framework asks them: a block cannot wait for its time.

    A host that keeps parameter values as text sets them again, rounded, when it reopens a
    project: a value equal to the plug-in's own to the digits such a host stores changes nothing
    (sameToStoredDigits).

    Threads: any, the audio thread included. Locks held when this unit calls the host: none.
    Nothing here waits for another thread or takes a lock; allocates nothing. */
class Vst2HostCalls
{
public:
    /** What a call of the host's may be told as it ends. A dispatcher call other than the
        block's events takes everything. The parameter functions are no place for a host to
        redraw or resize: they take no display and I/O updates and no size requests. The block
        and its events, and every call on the thread that renders blocks, take only values whose
        gesture's beginning the host has heard: a gesture's beginning or end (a host may open an
        undo step there) and the updates wait for the host's next call on another thread. */
    enum class CallKind { takesUpdates, parameter, block };

    /** One call of the host's on this thread, for as long as it lives, into `effect` (null for
        the parameter functions, which tell only what they made the plug-in say). The outermost
        one tells, as it ends, what waits for it: what this thread kept meanwhile, for any
        instance, and what waits for a call into `effect`. It must outlive everything its call
        takes. */
    class HostCall
    {
    public:
        HostCall (CallKind kind, AEffect* effect) noexcept;
        ~HostCall();
        HostCall (const HostCall&) = delete;
        HostCall& operator= (const HostCall&) = delete;

    private:
        const CallKind outerKind;
        AEffect* const effect;
    };

    /** The host's entry call that makes an instance, on this thread: asks the host's version now,
        before the guard takes anything, for the framework's question during the entry. */
    class EntryCall
    {
    public:
        explicit EntryCall (audioMasterCallback host);
        ~EntryCall();
        EntryCall (const EntryCall&) = delete;
        EntryCall& operator= (const EntryCall&) = delete;

    private:
        const VstIntPtr outerVersion;
    };

    /** The callback every instance is made with (see above). */
    static VstIntPtr VSTCALLBACK guardedHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    /** Tells what waits for `effect`'s host now, as a call's end does: from a thread inside a call
        of the host's that holds nothing (the guard before an instance goes). */
    static void tellWhatWaits (AEffect* effect);

    /** Tells `record`'s waiting parameter calls (the last gestures' ends of an instance that
        closes, whose values were dropped) and returns true; or, when another thread is telling
        them (it may be out in the host's callback waiting for this one), returns false: the
        rest of the close waits until that telling has ended. Either way nothing of the instance
        reaches the host once this has returned. */
    static bool tellBeforeCloseOrHandOver (AEffect* effect, Vst2InstanceRecord& record);

    /** Whether this thread is inside one of the plug-in's calls to its host now (the host may
        have called back in from its callback). */
    static bool insideACallbackToTheHost() noexcept;

    /** The value a host reading parameter `index` of `effect` on this thread gets now, if this
        thread is inside a told callback of that parameter: what the callback stands for (at a
        gesture's beginning the value at the press, at its end the value it ended on, in a value
        callback that value). False elsewhere: the host reads the live value. */
    static bool valueToldHere (const AEffect* effect, int index, float& value) noexcept;

    /** From now on nothing of `record`'s instance reaches its host (the host's close of it is
        about to return): waits only for a callback another thread is just starting, never for
        one under way. */
    static void closeToHost (Vst2InstanceRecord& record) noexcept;

    /** Calls the host of `effect` (from a thread the host is calling on, holding nothing);
        nothing once its close has returned (closeToHost). */
    static VstIntPtr callHost (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    /** Asks the host of `effect` once to read every value again (after a restore it was not
        told of value by value). */
    static void requestHostDisplayUpdate (void* effect);

    /** What the guard does for this unit (set by the first entry call, before any instance
        exists; later calls change nothing):
          - whether this thread holds something a host's callback may wait for (the
            message-thread turn, an instance's switch): the framework's questions are answered
            plainly there, without asking the host;
          - whether this thread renders blocks (and runs no editor);
          - tells the editor's waiting size request of `effect` (the host's answer needs the
            message thread), where this thread may; with the telling mark of the record held. */
    struct GuardHooks
    {
        bool (*holdsWhatTheHostMayWaitFor)() = nullptr;
        bool (*rendersBlocksHere)() = nullptr;
        void (*tellEditorSize)(AEffect* effect, Vst2InstanceRecord& record) = nullptr;
    };
    static void setGuardHooks (const GuardHooks& hooks) noexcept;

    /** The framework's own getParameter, with which a waiting value is read when it is told. */
    static void setValueReader (AEffectGetParameterProc reader) noexcept;

    /** Significant digits a host that keeps parameter values as text stores them with. */
    static constexpr int storedSignificantDigits = 6;

    /** Whether a value a host sets is the plug-in's own value `own`, as the host stored it:
        equal to `storedSignificantDigits` significant digits. */
    static bool sameToStoredDigits (float own, float fromHost) noexcept;
};

#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

/** Entry point of the framework's VST2 client, renamed where that unit is compiled
    (plugin/vst2/Vst2ClientUnit.cpp) so that the names hosts look up lead through the guard. */
extern "C" AEffect* vantorFrameworkVstEntry (audioMasterCallback host);

/** Sits in front of the framework's VST2 dispatcher and keeps two kinds of malformed host
    request away from it, both of which it would otherwise turn into a crash:
      - effCanDo without a question text is answered 0 ("don't know");
      - effProcessEvents hands on only well-formed events: null entries and system-exclusive
        events without data are dropped, a missing list or a negative count is an empty list.
    Before the host's editor close, editor open and unload reach the framework, every window the
    instance's editor opened is closed (so the framework deletes the editor at once, while the
    host's window still exists). The calls that need the framework's message thread (opening
    and closing instances, opening, closing, sizing and idling editors, the host's display
    scale, and a state taken while an editor is open) go to the framework one at a time across all threads and instances, each with its
    caller as the message thread, so none waits for another host thread (see lifecycleMutex);
    such a call to an instance already closed goes nowhere, and a close asked for from inside
    one of them waits until it has returned.

    Every other call (state chunks with no editor open, parameters through the dispatcher or the
    AEffect's own functions, programs, audio, events) goes to the framework on the host's thread at once, with
    no lock, and is counted on its instance while it runs. A close waits until no such call is
    left on its instance; one that comes once the close has begun, or after it, returns 0 and
    reaches nothing. Hosts may therefore overlap any calls on different instances, and on one
    instance any calls but the close: those the guard serialises wait their turn, the rest run
    side by side as the framework allows (the processor guards its state against that).

    While an editor exists the framework's own message thread is parked and messages run only
    inside the host's editor and idle calls. An idle call handles the messages that waited as it
    began and returns, however fast another host thread posts more (each parameter it sets posts
    the editor an update). For hosts that never send idle calls, a thread of
    the guard's own dispatches them, under the same lock and as the message thread, whenever no
    idle call has come for a while; once idle calls come it stands aside. It only ever tries the
    lock, so no host thread waits for it longer than one pass over the waiting messages.

    The plug-in calls the host only from a thread inside a call of the host's (into any instance,
    or the entry call that makes one): a host's thread in a dispatcher call, an idle call of an
    editor, or the audio thread in its block. All editors share one framework, so a host that
    idles every editor from one thread runs each editor's events inside its call into any of
    them; such a call on the host's own thread reaches it at once. What the plug-in has to tell
    from a thread outside every host call (the framework's own message thread once the editor has
    closed, the idle stand-in) waits for the host's next call into the instance and is told then,
    once (DeferredHostCalls): values and gestures in any call, in order and whole, display and I/O
    updates and the editor's size only in dispatcher calls other than the block's events (which
    keep them too when they arise there). Every gesture the host hears is whole: one beginning,
    the values, one end. An editor close first finishes what the musician started in the editor
    and tells it inside the close, ending a gesture whose button is still down; a state the
    host takes while an editor is open is taken once what the musician just did is finished and
    told (a click still waiting, a preset load in its fade, a load settling); an instance's
    close ends every gesture the host heard begin and drops what else still waits. A host's own
    set of a parameter (or its state) replaces a report of it still waiting. Every instance is
    guarded, whatever host callback made it: each keeps its own.

    A host that keeps parameter values as text sets them again, rounded, when it reopens a
    project: a value equal to the plug-in's own to the digits such a host stores changes nothing.

    The framework's functions are one for every instance it creates, so the guard keeps those
    pointers process-wide and puts its own in the AEffect in their place; the other fields stay
    as the framework and the host set them. Filtering an event list copies pointers into a fixed
    array on the stack, and counting a call takes two atomic steps on a record found without a
    lock: nothing is allocated or waited for on the threads that deliver audio and events. */
class Vst2DispatchGuard
{
public:
    /** Routes `effect`'s dispatcher and its parameter and audio functions through the guard.
        Returns `effect` (null stays null). An effect whose dispatcher is not the one seen first
        is left as it is. */
    static AEffect* install (AEffect* effect) noexcept;

    /** The dispatcher hosts call once the guard is installed. */
    static VstIntPtr dispatch (AEffect* effect, VstInt32 opcode, VstInt32 index,
                               VstIntPtr value, void* ptr, float opt);

    /** The AEffect's parameter and audio functions once the guard is installed. */
    static void setParameter (AEffect* effect, VstInt32 index, float value);
    static float getParameter (AEffect* effect, VstInt32 index);
    static void processReplacing (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void processDoubleReplacing (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames);

    /** Events forwarded per call when a list has to be filtered; longer lists are handed on in
        several calls, which the framework appends to the same block. */
    static constexpr int maxEventsPerForward = 256;

    /** Significant digits a host that keeps parameter values as text stores them with. */
    static constexpr int storedSignificantDigits = 6;

    /** Whether a value a host sets is the plug-in's own value `own`, as the host stored it:
        equal to `storedSignificantDigits` significant digits. */
    static bool sameToStoredDigits (float own, float fromHost) noexcept;

private:
    static VstIntPtr forwardEvents (AEffect* effect, VstInt32 index, VstIntPtr value, VstEvents* events, float opt);
    static bool isWellFormed (const VstEvent* event) noexcept;
};

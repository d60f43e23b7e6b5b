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
    scale) go to the framework one at a time across all threads and instances, each with its
    caller as the message thread, so none waits for another host thread (see lifecycleMutex);
    such a call to an instance already closed goes nowhere, and a close asked for from inside
    one of them waits until it has returned. Every other request, and every well-formed event
    list, goes through untouched.

    The framework's dispatcher is one function for every instance it creates, so the guard
    keeps that one pointer process-wide; the AEffect's own fields stay as the framework and the
    host set them. Filtering an event list copies pointers into a fixed array on the stack:
    nothing is allocated on the thread that delivers events. */
class Vst2DispatchGuard
{
public:
    /** Routes `effect`'s dispatcher through the guard. Returns `effect` (null stays null).
        An effect whose dispatcher is not the one seen first is left as it is. */
    static AEffect* install (AEffect* effect) noexcept;

    /** The dispatcher hosts call once the guard is installed. */
    static VstIntPtr dispatch (AEffect* effect, VstInt32 opcode, VstInt32 index,
                               VstIntPtr value, void* ptr, float opt);

    /** Events forwarded per call when a list has to be filtered; longer lists are handed on in
        several calls, which the framework appends to the same block. */
    static constexpr int maxEventsPerForward = 256;

private:
    static VstIntPtr forwardEvents (AEffect* effect, VstInt32 index, VstIntPtr value, VstEvents* events, float opt);
    static bool isWellFormed (const VstEvent* event) noexcept;
};

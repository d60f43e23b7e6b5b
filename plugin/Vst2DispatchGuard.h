#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

/** Entry point of the framework's VST2 client, renamed where that unit is compiled
    (plugin/vst2/Vst2ClientUnit.cpp) so that the names hosts look up lead through the guard. */
extern "C" AEffect* vantorFrameworkVstEntry (audioMasterCallback host);

/** Sits in front of the framework's VST2 dispatcher and functions, and decides on which thread
    and under what each host call reaches the framework. Its jobs, each in a unit of its own:
      - malformed requests never reach the framework (Vst2RequestFilter);
      - the calls that need the framework's message thread take the turn to be it, one at a time
        across all threads and instances, in the order asked (MessageThreadLock): opening and
        closing instances, opening, closing, sizing and idling editors, the host's display
        scale, and a state taken while an editor is open;
      - every other call is counted on its instance while it runs, with no lock, and an
        instance's close waits until none is left (Vst2InstanceRecords);
      - a host that sends no idle calls gets a stand-in for them (IdleStandIn);
      - the plug-in calls its host only from a thread inside a call of the host's, every gesture
        whole, and what comes from elsewhere waits for the host's next call (Vst2HostCalls).

    What may wait for what:
      - the editor's own calls and the instance's lifecycle (entry, effClose, effEditOpen,
        effEditClose, effEditGetRect, the display scale) wait for the turn until it comes;
      - an idle call and a state taken while an editor is open wait for the turn at most a short
        while: the turn may be held by a host thread whose callback waits for this very thread
        (a worker the host joins, a lock of the host's). The idle call then leaves its pass to the
        next one, and the state is taken as the plug-in holds it;
      - every other call (state chunks without an editor, a state set, parameters, programs,
        audio, events) never waits for the turn.
    A state taken on the audio thread, or from inside one of the plug-in's own callbacks to the
    host, never runs the editor's events.

    The editor close, and a state taken with the turn, first finish what the musician started in
    the editor and tell it inside the host's call (a click still waiting, a preset load in its
    fade, a load settling, an edit outside the parameters); the close ends a gesture whose button
    is still down. An instance's close ends every gesture the host heard begin and drops what else
    still waits. A host's own set of a parameter (or its state) replaces a report of it still
    waiting. A host that keeps values as text sets them again, rounded, when it reopens a
    project: a value equal to the plug-in's own to the digits such a host stores changes nothing.

    The framework's functions are one for every instance it creates, so the guard keeps those
    pointers process-wide and puts its own in the AEffect in their place; the other fields stay
    as the framework and the host set them. Nothing is allocated or waited for on the threads
    that deliver audio and events. */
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
};

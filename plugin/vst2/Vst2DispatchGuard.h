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
        scale; every take and set of the state takes it too;
      - every call into an instance is counted on it while it runs, with no lock, and an
        instance's close waits until none is left (Vst2InstanceRecords); blocks only while they
        enter the block path;
      - blocks and their events reach the framework only while the host has the instance
        switched on (Vst2BlockPath): a block of an instance switched off, before its first resume
        or after a suspend, renders silence. The host's switches reach the framework one at a
        time and never beside a block, and none waits for a block (which may be out in the
        host's callback, waiting for a lock the switching thread holds): what meets a block, and
        a close whose instance a block or another thread still uses, is finished by a thread of
        the plug-in's own once they have left (Vst2Finisher), never on the audio thread;
      - a host that sends no idle calls gets a stand-in for them (IdleStandIn);
      - the plug-in calls its host only from a thread inside a call of the host's, once that call
        holds nothing, every gesture whole (Vst2HostCalls: each call of the host's is a HostCall,
        whose end tells what the call made the plug-in say).

    The turn is a leaf: nothing that holds it, nor any lock of the plug-in's or the framework's,
    calls the host (see Vst2HostCalls) or waits for a thread that may wait for the turn. So every
    call that needs it waits until it comes, and the wait is bounded by the plug-in's own work,
    whatever the host's callbacks wait for. Calls that need no message thread (parameters,
    programs, audio, events) never wait for it. A state taken or set on the audio thread, or from
    inside one of the plug-in's own callbacks to the host, never runs the editor's events.

    The editor close, and a state taken with an editor open, first finish what the musician
    started in the editor (a click still waiting, a preset load in its fade, a load settling, an
    edit outside the parameters), and the host hears of it before the call returns; the close
    ends a gesture whose button is still down. An instance's close ends every gesture the host
    heard begin and drops what else still waits; a close that another thread's telling stands in
    the way of (that thread may be out in the host's callback, waiting for the close) is finished
    by that thread, and the instance goes as its call returns. A host's own set of a parameter (or
    its state) replaces a report of it still waiting. A host that keeps values as text sets them
    again, rounded, when it reopens a project: a value equal to the plug-in's own to the digits
    such a host stores changes nothing.

    The framework's functions are one for every instance it creates, so the guard keeps those
    pointers process-wide and puts its own in the AEffect in their place; the other fields stay
    as the framework and the host set them. Nothing is allocated or waited for on the threads
    that deliver audio and events, but for a state the host takes or sets there.

    Locks held when this unit calls the host: none (it calls the host only to tell the editor's
    size, from a call's end). */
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

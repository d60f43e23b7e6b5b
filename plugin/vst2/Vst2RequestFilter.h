#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

/** Keeps two kinds of malformed host request away from the framework's VST2 dispatcher, which
    would turn either into a crash:
      - effCanDo without a question text (answered 0, "don't know", without asking the framework);
      - effProcessEvents with null entries or system-exclusive events without data (dropped; a
        negative count is an empty list).

    Threads: any, the audio thread included (the block's events come there). Waits for nothing and
    allocates nothing: a list that must be filtered is copied, pointers only, into a fixed array on
    the stack. Never calls the host. */
class Vst2RequestFilter
{
public:
    /** Whether the request is one the framework must not see, and is answered 0 here. */
    static bool answeredHere (VstInt32 opcode, const void* ptr) noexcept { return opcode == effCanDo && ptr == nullptr; }

    /** Hands `events` to the framework's dispatcher `forward` with only well-formed events in it:
        the host's own list when nothing is to be taken out, otherwise copies of up to
        `maxEventsPerForward` pointers a call, which the framework appends to the same block. */
    static VstIntPtr forwardEvents (AEffectDispatcherProc forward, AEffect* effect, VstInt32 index, VstIntPtr value,
                                    VstEvents* events, float opt);

    static bool isWellFormed (const VstEvent* event) noexcept;

    static constexpr int maxEventsPerForward = 256;
};

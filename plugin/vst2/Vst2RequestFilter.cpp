#include "plugin/vst2/Vst2RequestFilter.h"

#include <cstddef>

namespace
{
// The framework reads an event list as a count, a reserved word and the pointers that follow;
// this is that layout with room for a fixed number of pointers.
struct FixedEventList
{
    VstInt32 numEvents = 0;
    VstIntPtr reserved = 0;
    VstEvent* events[Vst2RequestFilter::maxEventsPerForward];
};

static_assert (offsetof (FixedEventList, numEvents) == offsetof (VstEvents, numEvents));
static_assert (offsetof (FixedEventList, reserved) == offsetof (VstEvents, reserved));
static_assert (offsetof (FixedEventList, events) == offsetof (VstEvents, events));
} // namespace

VstIntPtr Vst2RequestFilter::forwardEvents (AEffectDispatcherProc forward, AEffect* effect, VstInt32 index,
                                            VstIntPtr value, VstEvents* events, float opt)
{
    if (events == nullptr)
        return 0;
    const int count = events->numEvents;   // a negative count reads as an empty list

    bool allWellFormed = true;
    for (int i = 0; i < count && allWellFormed; ++i)
        allWellFormed = isWellFormed (events->events[i]);

    // The usual case: nothing to take out, so the host's own list goes on as it came.
    if (allWellFormed)
        return forward (effect, effProcessEvents, index, value, events, opt);

    FixedEventList kept;
    VstIntPtr result = 0;
    bool forwardedAny = false;

    auto forwardKept = [&]
    {
        result = forward (effect, effProcessEvents, index, value, &kept, opt);
        forwardedAny = true;
        kept.numEvents = 0;
    };

    for (int i = 0; i < count; ++i)
    {
        if (! isWellFormed (events->events[i]))
            continue;

        kept.events[kept.numEvents++] = events->events[i];
        if (kept.numEvents == maxEventsPerForward)
            forwardKept();
    }

    // Even a list that lost every event is answered the way the framework answers an empty one.
    if (kept.numEvents > 0 || ! forwardedAny)
        forwardKept();

    return result;
}

bool Vst2RequestFilter::isWellFormed (const VstEvent* event) noexcept
{
    if (event == nullptr)
        return false;

    if (event->type == kVstSysExType)
    {
        // The framework reads the dump's first byte before its length: a dump needs both.
        const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (event);
        return sysex->sysexDump != nullptr && sysex->dumpBytes > 0;
    }

    // Other types carry their data inside the event, or are ignored by the framework.
    return true;
}

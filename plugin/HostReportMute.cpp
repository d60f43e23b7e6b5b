#include "plugin/HostReportMute.h"

#include <atomic>
#include <utility>

namespace
{
// Scopes held on this thread, and the instance whose reports they dropped. A restore belongs
// to one instance, so one handle is enough.
thread_local int depth = 0;
thread_local void* mutedEffect = nullptr;
thread_local bool endsAsking = true;

std::atomic<HostReportMute::DisplayRequest> displayRequest { nullptr };
} // namespace

HostReportMute::HostReportMute (Ending ending) noexcept
{
    if (depth++ == 0)
        endsAsking = ending == Ending::askHostToReadValues;
}

HostReportMute::~HostReportMute()
{
    if (--depth > 0)
        return;

    // Only a restore that changed a value the host can see asks it to look again.
    if (auto* effect = std::exchange (mutedEffect, nullptr); effect != nullptr && endsAsking)
        if (auto request = displayRequest.load (std::memory_order_acquire))
            request (effect);
}

bool HostReportMute::dropsReportFrom (void* effect) noexcept
{
    if (depth <= 0)
        return false;

    if (effect != nullptr)
        mutedEffect = effect;
    return true;
}

void HostReportMute::setDisplayRequest (DisplayRequest request) noexcept
{
    displayRequest.store (request, std::memory_order_release);
}

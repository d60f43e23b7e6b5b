/*
 * Keeps the process's instance records in one linked list whose head is an atomic pointer, so
 * lookups walk it without a lock. A record goes from claim, which publishes it under an effect
 * pointer, through counted calls, to release, which makes it claimable again. InstanceCall raises
 * a record's count on entry and lowers it on exit, and waitForCalls polls that count until it is
 * zero.
 */
#include "plugin/vst2/Vst2InstanceRecords.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace
{
std::atomic<Vst2InstanceRecord*> records { nullptr };

// The records go with the library.
struct RecordsOwner
{
    ~RecordsOwner()
    {
        for (auto* record = records.exchange (nullptr); record != nullptr;)
            delete std::exchange (record, record->next);
    }
} recordsOwner;

// Counts across all instances: a call into one instance made from inside a call into another
// brings it to 2, and the action runs only when it is back at 0.
thread_local int instanceCallDepth = 0;
std::atomic<void (*)()> afterOutermostCall { nullptr };
} // namespace

Vst2InstanceRecord* Vst2InstanceRecord::claim (AEffect* effect, audioMasterCallback host)
{
    auto* record = records.load (std::memory_order_acquire);
    // A closing record already has a null effect but is still inUse, so it is passed over until
    // release has run.
    while (record != nullptr && record->inUse)
        record = record->next;

    if (record == nullptr)
    {
        record = new Vst2InstanceRecord();
        // Relaxed is enough, since only claim adds records and it runs under the turn; the release
        // store below lets a reader that sees the new head also see its next.
        record->next = records.load (std::memory_order_relaxed);
        records.store (record, std::memory_order_release);
    }
    // Sized before the record names the instance: nothing keeps into it until then.
    record->deferred.reset (effect->numParams);
    record->closedToHost.store (false);
    record->blockPath.reset();
    record->blockPath.setOutputChannels (effect->numOutputs);
    record->host.store (host, std::memory_order_release);
    record->madeFor.store (effect, std::memory_order_release);
    record->inUse = true;
    // Stored last, because from here InstanceCall can enter and must find the host, the block path
    // and the deferred calls ready.
    record->effect.store (effect);
    return record;
}

Vst2InstanceRecord* Vst2InstanceRecord::first() noexcept
{
    return records.load (std::memory_order_acquire);
}

Vst2InstanceRecord* Vst2InstanceRecord::recordOf (const AEffect* effect) noexcept
{
    if (effect == nullptr)
        return nullptr;   // (the records of closed instances name none)
    for (auto* record = records.load (std::memory_order_acquire); record != nullptr; record = record->next)
        if (record->effect.load() == effect)
            return record;
    return nullptr;
}

Vst2InstanceRecord* Vst2InstanceRecord::recordMadeFor (const AEffect* effect) noexcept
{
    if (effect != nullptr)
        for (auto* record = records.load (std::memory_order_acquire); record != nullptr; record = record->next)
            if (record->madeFor.load (std::memory_order_acquire) == effect)
                return record;
    return nullptr;
}

void Vst2InstanceRecord::waitForCalls() const
{
    while (inFlight.load (std::memory_order_acquire) > 0)
        std::this_thread::sleep_for (std::chrono::microseconds (200));
}

void Vst2InstanceRecord::release()
{
    // The host hears nothing of an instance it closed: what waited is dropped with it.
    deferred.clear();
    states.clear();
    switchWaits.store (false);
    closeWaits.store (false);
    closeEndsEditor.store (false);
    madeFor.store (nullptr, std::memory_order_release);
    inUse = false;
}

//==============================================================================
InstanceCall::InstanceCall (const AEffect* effect) noexcept
{
    if (auto* found = Vst2InstanceRecord::recordOf (effect))
    {
        found->inFlight.fetch_add (1);
        // If the close cleared the name after the lookup, the count goes back down and entered()
        // stays false.
        if (found->effect.load() == effect)
        {
            record = found;
            ++instanceCallDepth;
            return;
        }
        found->inFlight.fetch_sub (1);
    }
}

InstanceCall::~InstanceCall()
{
    if (record == nullptr)
        return;
    // Lowered before the action runs, so an action that waits for this instance's count does not
    // wait for this very call.
    record->inFlight.fetch_sub (1, std::memory_order_release);
    if (--instanceCallDepth == 0)
        if (auto action = afterOutermostCall.load (std::memory_order_acquire))
            action();
}

int InstanceCall::depthOnThisThread() noexcept
{
    return instanceCallDepth;
}

void InstanceCall::whenOutermostCallEnds (void (*action)()) noexcept
{
    afterOutermostCall.store (action, std::memory_order_release);
}

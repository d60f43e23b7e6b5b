#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <atomic>
#include <cstdint>
#include <memory>

/** What one instance had to tell its host while none of the host's threads was in a call of
    the host's on the thread that had it to tell: a timer or an update of the framework's own
    message thread once the editor has closed, or a pass of the guard's stand-in for a host that
    sends no idle calls. A host's callback may touch its windows and its project, so a call from
    a thread the host never made races whatever the host does meanwhile (most of all its
    teardown). Kept here instead, and told on the host's next call into the instance, once:

      - parameter reports: the newest value of each parameter, with the end of a gesture whose
        beginning the host heard (a gesture begun off the host's threads is not told: the value
        is what matters, and an end without its beginning would confuse the host's recording);
      - display and I/O updates: one each, however many were asked for;
      - the editor's window size: the newest request, which counts as granted until the host
        answers it.

    Every other call gets the plainest answer and is not kept: a question (the host's time, its
    process level, what it can do) answered now is worth nothing later.

    Keeping and telling take a few atomic steps and allocate nothing, on any thread; two threads
    telling at once each tell a different part. Only reset() allocates. */
class DeferredHostCalls
{
public:
    /** Room for `numParams` parameters, with nothing waiting. Not while another thread keeps or
        tells (the guard calls it while it opens the instance). */
    void reset (int numParams);

    /** Nothing waits any more (the instance closes: its host hears nothing after that). */
    void clear() noexcept;

    /** Keeps a call the plug-in made off the host's threads, and returns the answer the plug-in
        gets for it now. */
    VstIntPtr keep (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) noexcept;

    /** The answer to a call that is neither kept nor made: the plainest one. */
    static VstIntPtr plainAnswer (VstInt32 opcode, void* ptr) noexcept;

    /** Notes a call that reached the host at once (a gesture's beginning or end). */
    void sentToHost (VstInt32 opcode, VstInt32 index) noexcept;

    bool anythingWaits() const noexcept { return parametersWait.load (std::memory_order_acquire) || updatesWait(); }
    bool updatesWait() const noexcept
    {
        return displayWaits.load (std::memory_order_acquire) || ioWaits.load (std::memory_order_acquire)
               || sizeRequestWaits();
    }
    bool sizeRequestWaits() const noexcept { return sizeWaits.load (std::memory_order_acquire); }

    /** Tells the waiting parameter reports and gesture ends through `host` (called as
        host (opcode, index, value)), in parameter order. Safe on the audio thread. */
    template <typename HostCall>
    void tellParameters (HostCall&& host)
    {
        if (! parametersWait.exchange (false, std::memory_order_acq_rel))
            return;

        for (int i = 0; i < numParams; ++i)
        {
            if ((flags[(size_t) i].load (std::memory_order_relaxed) & (valueWaits | endWaits)) == 0)
                continue;

            const auto taken = flags[(size_t) i].fetch_and ((std::uint8_t) ~(valueWaits | endWaits), std::memory_order_acq_rel);
            if ((taken & valueWaits) != 0)
                host (audioMasterAutomate, i, values[(size_t) i].load (std::memory_order_relaxed));
            if ((taken & endWaits) != 0)
            {
                flags[(size_t) i].fetch_and ((std::uint8_t) ~begunAtHost, std::memory_order_acq_rel);
                host (audioMasterEndEdit, i, 0.0f);
            }
        }
    }

    /** Tells a waiting display update and I/O update through `host` (as above). */
    template <typename HostCall>
    void tellUpdates (HostCall&& host)
    {
        if (displayWaits.exchange (false, std::memory_order_acq_rel))
            host (audioMasterUpdateDisplay, 0, 0.0f);
        if (ioWaits.exchange (false, std::memory_order_acq_rel))
            host (audioMasterIOChanged, 0, 0.0f);
    }

    /** The editor's newest waiting size request, taken: false when none waits. */
    bool takeSize (int& width, int& height) noexcept;

private:
    static constexpr std::uint8_t valueWaits = 1, endWaits = 2, begunAtHost = 4;

    int numParams = 0;
    std::unique_ptr<std::atomic<float>[]> values;
    std::unique_ptr<std::atomic<std::uint8_t>[]> flags;
    std::atomic<bool> parametersWait { false };   // set after the flags it summarises
    std::atomic<bool> displayWaits { false }, ioWaits { false }, sizeWaits { false };
    std::atomic<std::int64_t> size { 0 };         // width in the high half, height in the low
};

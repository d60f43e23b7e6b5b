/*
 * Records calls meant for the host so that they can be made later, keeping just the newest state
 * of each kind rather than a queue. keep() stores the data first and raises a flag after it, and a
 * taker such as takeSize() lowers the flag before it reads. sentToHost() tracks which parameters
 * have an edit open at the host, and keep() consults that before it holds an end. reset() replaces
 * arrays that the other methods index without a lock, so none of them may run meanwhile.
 */
#include "plugin/DeferredHostCalls.h"

#include <cstring>

void DeferredHostCalls::reset (int count)
{
    if (count != numParams || values == nullptr)
    {
        numParams = count > 0 ? count : 0;
        values = std::make_unique<std::atomic<float>[]> ((size_t) numParams);
        flags = std::make_unique<std::atomic<std::uint8_t>[]> ((size_t) numParams);
    }
    clear();
    // clear() spares begunAtHost, so open edits are forgotten here.
    for (int i = 0; i < numParams; ++i)
        flags[(size_t) i].store (0, std::memory_order_relaxed);
}

void DeferredHostCalls::clear() noexcept
{
    parametersWait.store (false);
    displayWaits.store (false);
    ioWaits.store (false);
    sizeWaits.store (false);
    for (int i = 0; i < numParams; ++i)
        flags[(size_t) i].fetch_and (begunAtHost, std::memory_order_relaxed);
}

VstIntPtr DeferredHostCalls::keep (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) noexcept
{
    const bool isParameter = index >= 0 && index < numParams;

    switch (opcode)
    {
        case audioMasterAutomate:
            if (isParameter)
            {
                values[(size_t) index].store (opt, std::memory_order_relaxed);
                // Raised after the value is stored, so whoever acquires the flag sees that value
                // or a newer one.
                flags[(size_t) index].fetch_or (valueWaits, std::memory_order_acq_rel);
                parametersWait.store (true, std::memory_order_release);
            }
            return 0;

        case audioMasterEndEdit:
            // A begin is not kept, so an end counts only if the host was sent its begin.
            if (isParameter && (flags[(size_t) index].load (std::memory_order_acquire) & begunAtHost) != 0)
            {
                flags[(size_t) index].fetch_or (endWaits, std::memory_order_acq_rel);
                parametersWait.store (true, std::memory_order_release);
            }
            return 0;

        case audioMasterUpdateDisplay:
            displayWaits.store (true, std::memory_order_release);
            return 0;

        case audioMasterIOChanged:
            ioWaits.store (true, std::memory_order_release);
            return 0;

        case audioMasterSizeWindow:
            // One atomic holds both numbers, so they never mix between requests: 800 by 600 is 800
            // << 32 | 600. The unsigned cast stops a negative height from overwriting the width
            // with sign bits.
            size.store (((std::int64_t) index << 32) | (std::uint32_t) value, std::memory_order_relaxed);
            sizeWaits.store (true, std::memory_order_release);
            return 1;

        default:
            return plainAnswer (opcode, ptr);
    }
}

VstIntPtr DeferredHostCalls::plainAnswer (VstInt32 opcode, void* ptr) noexcept
{
    switch (opcode)
    {
        case audioMasterCanDo:
            // The size is asked for only of a host that can size the window; the request waits.
            return ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0 ? 1 : 0;

        case audioMasterVersion:
            return kVstVersion;

        default:
            return 0;
    }
}

// An end also drops a waiting end, so it is not sent twice; a waiting value stays.
void DeferredHostCalls::sentToHost (VstInt32 opcode, VstInt32 index) noexcept
{
    if (index < 0 || index >= numParams)
        return;
    if (opcode == audioMasterBeginEdit)
        flags[(size_t) index].fetch_or (begunAtHost, std::memory_order_acq_rel);
    else if (opcode == audioMasterEndEdit)
        flags[(size_t) index].fetch_and ((std::uint8_t) ~(begunAtHost | endWaits), std::memory_order_acq_rel);
}

bool DeferredHostCalls::takeSize (int& width, int& height) noexcept
{
    if (! sizeWaits.exchange (false, std::memory_order_acq_rel))
        return false;
    const auto packed = size.load (std::memory_order_relaxed);
    width = (int) (packed >> 32);
    height = (int) (std::int32_t) (packed & 0xffffffff);
    return true;
}

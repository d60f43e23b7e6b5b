/*
 * Turns calls to the host into per-parameter flag bits and stored values, which the templates in
 * the header later take and pass on. The value is written before the flag that announces it, so a
 * thread that sees the flag finds a value to read. Flags change only through update(), which also
 * keeps the count of waiting parameters right; reset() alone writes them directly and must run
 * before parameters can be kept.
 */
#include "plugin/vst2/DeferredHostCalls.h"

#include <cstring>

void DeferredHostCalls::reset (int count)
{
    // The null check makes the first call allocate even for a count of 0; a later call with the
    // same count reuses the arrays.
    if (count != numParams || values == nullptr)
    {
        numParams = count > 0 ? count : 0;
        values = std::make_unique<std::atomic<float>[]> ((size_t) numParams);
        gestureValues = std::make_unique<std::atomic<float>[]> ((size_t) (numParams * slotsPerParameter));
        flags = std::make_unique<std::atomic<std::uint8_t>[]> ((size_t) numParams);
    }
    for (int i = 0; i < numParams; ++i)
        flags[(size_t) i].store (0, std::memory_order_relaxed);
    // Flags and count are zeroed together before clear(), which then finds no waiting parameter
    // and cannot take the count below 0.
    waitingParameters.store (0);
    telling.clear();
    teller.store ({});
    inFlight.store (-1);
    clear();
}

void DeferredHostCalls::clear() noexcept
{
    displayWaits.store (false);
    ioWaits.store (false);
    sizeWaits.store (false);
    for (int i = 0; i < numParams; ++i)
        if ((flags[(size_t) i].load (std::memory_order_acquire) & waiting) != 0)
            update (i, [] (std::uint8_t f) { return (std::uint8_t) (f & ~waiting); });
}

void DeferredHostCalls::keepParameterCall (VstInt32 opcode, VstInt32 index, float value) noexcept
{
    if (index < 0 || index >= numParams)
        return;

    switch (opcode)
    {
        case audioMasterAutomate:
            values[(size_t) index].store (value, std::memory_order_release);
            // Both gestures share the one newest value; the bit only decides whether it is told
            // before the first end or after the second beginning.
            update (index, [] (std::uint8_t f) { return (std::uint8_t) (f | ((f & reopenWaits) != 0 ? value2Waits : valueWaits)); });
            return;

        case audioMasterBeginEdit:
        {
            // Begin, end, begin, end, begin, with nothing told between, takes the flags through 1,
            // 5, 21, 85 and back to 21: the last begin only withdraws the second end.
            const auto begin = [] (std::uint8_t f)
            {
                // Begun again while the last gesture's end waits: a gesture of its own, after that
                // end; a third while both wait goes on with the second.
                if ((f & reopenWaits) != 0)
                    return (std::uint8_t) (f & ~end2Waits);
                if ((f & endWaits) != 0)
                    return (std::uint8_t) (f | reopenWaits);
                if ((f & (beginWaits | openAtHost)) != 0)
                    return f;
                return (std::uint8_t) (f | beginWaits);
            };
            // The value at the beginning of a gesture the host is to hear begin (one that goes
            // on keeps the value it began with).
            update (index, begin, [this, index, value] (std::uint8_t before, std::uint8_t after)
            {
                // A bit in `after` but not in `before` is one this call sets. The check runs again
                // on each retry of the exchange, so the slot matches the flags finally stored.
                if ((after & ~before & beginWaits) != 0)
                    storeGestureValue (index, firstBegin, value);
                else if ((after & ~before & reopenWaits) != 0)
                    storeGestureValue (index, secondBegin, value);
            });
            return;
        }

        case audioMasterEndEdit:
        {
            // No end without its beginning: one the host never heard (nor will) confuses its recording.
            const auto end = [] (std::uint8_t f)
            {
                if ((f & reopenWaits) != 0)
                    return (std::uint8_t) (f | end2Waits);
                return (f & (beginWaits | openAtHost)) != 0 ? (std::uint8_t) (f | endWaits) : f;
            };
            // A repeated end sets the same bit again but replaces the stored value, so the latest
            // end's value is told. An end without a beginning leaves both bits unset and stores
            // nothing.
            update (index, end, [this, index, value] (std::uint8_t, std::uint8_t after)
            {
                if ((after & reopenWaits) != 0)
                    storeGestureValue (index, secondEnd, value);
                else if ((after & endWaits) != 0)
                    storeGestureValue (index, firstEnd, value);
            });
            return;
        }

        default:
            return;
    }
}

VstIntPtr DeferredHostCalls::keep (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) noexcept
{
    switch (opcode)
    {
        case audioMasterAutomate:
        case audioMasterBeginEdit:
        case audioMasterEndEdit:
            keepParameterCall (opcode, index, opt);
            return 0;

        case audioMasterUpdateDisplay:
            displayWaits.store (true, std::memory_order_release);
            return 0;

        case audioMasterIOChanged:
            ioWaits.store (true, std::memory_order_release);
            return 0;

        case audioMasterSizeWindow:
            // Width and height share one atomic, so a reader never pairs values of two requests.
            // The unsigned cast stops a negative height from spreading its sign bits over the
            // width.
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

void DeferredHostCalls::storeGestureValue (int index, int slot, float value) noexcept
{
    // Each parameter has four slots in a row: parameter 3's secondBegin (2) is at 3 * 4 + 2 = 14.
    gestureValues[(size_t) (index * slotsPerParameter + slot)].store (value, std::memory_order_release);
}

void DeferredHostCalls::hostSets (int index) noexcept
{
    // Beginning and end bits stay, so a waiting gesture is still told as a pair, just without its
    // value.
    const auto dropValue = [] (std::uint8_t f) { return (std::uint8_t) (f & ~anyValueWaits); };
    if (index >= 0 && index < numParams)
    {
        update (index, dropValue);
        return;
    }
    // Other indices out of range are ignored. The flags are looked at first to spare untouched
    // parameters an atomic exchange.
    if (index == -1)
        for (int i = 0; i < numParams; ++i)
            if ((flags[(size_t) i].load (std::memory_order_acquire) & anyValueWaits) != 0)
                update (i, dropValue);
}

bool DeferredHostCalls::takeSize (int& width, int& height) noexcept
{
    // The flag is cleared before the size is read, so a request arriving in between raises it
    // again and is not lost.
    if (! sizeWaits.exchange (false, std::memory_order_acq_rel))
        return false;
    const auto packed = size.load (std::memory_order_relaxed);
    width = (int) (packed >> 32);
    height = (int) (std::int32_t) (packed & 0xffffffff);
    return true;
}

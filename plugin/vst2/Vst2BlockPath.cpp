#include "plugin/vst2/Vst2BlockPath.h"

#include <algorithm>

bool Vst2BlockPath::enter() noexcept
{
    auto word = path.load (std::memory_order_relaxed);
    do
    {
        if ((word & openBit) == 0)
            return false;
    } while (! path.compare_exchange_weak (word, word + 1, std::memory_order_acquire, std::memory_order_relaxed));
    return true;
}

void Vst2BlockPath::leave() noexcept
{
    path.fetch_sub (1, std::memory_order_release);
}

bool Vst2BlockPath::blocksIn() const noexcept
{
    return (path.load (std::memory_order_acquire) & ~openBit) != 0;
}

void Vst2BlockPath::hostSwitches (VstIntPtr value)
{
    const std::lock_guard<std::mutex> lock (askedLock);
    request.on = value != 0;
    request.switched = true;
    asked.store (true);
    path.fetch_and (~openBit, std::memory_order_acq_rel);
}

void Vst2BlockPath::hostSetsSampleRate (float rate)
{
    const std::lock_guard<std::mutex> lock (askedLock);
    request.rateSet = true;
    request.rate = rate;
    asked.store (true);
}

void Vst2BlockPath::hostSetsBlockSize (VstIntPtr frames)
{
    const std::lock_guard<std::mutex> lock (askedLock);
    request.sizeSet = true;
    request.size = frames;
    asked.store (true);
}

Vst2BlockPath::Settled Vst2BlockPath::settle (Framework& framework, bool& resumedHere)
{
    resumedHere = false;
    for (;;)
    {
        // One thread at the framework. One that finds another at it leaves its request to that
        // thread, which looks for new requests after it has let go (both steps sequentially
        // consistent: either this thread gets the flag, or the other sees the request).
        if (settling.exchange (true))
            return Settled::byAnotherThread;

        auto result = Settled::done;
        for (;;)
        {
            Request next;
            {
                const std::lock_guard<std::mutex> lock (askedLock);
                if (! asked.load())
                {
                    // Nothing newer waits: blocks go in again, if the framework is on.
                    if (frameworkOn && ! isShut)
                        path.fetch_or (openBit, std::memory_order_acq_rel);
                    break;
                }
                // A switch that would run beside a block waits for it to leave (the path is
                // closed since the switch was asked: the count only goes down).
                if ((request.switched || request.on != frameworkOn) && blocksIn())
                {
                    result = Settled::waitsForBlocks;
                    break;
                }
                next = request;
                request.switched = request.rateSet = request.sizeSet = false;
                asked.store (false);
            }

            // The rate and size are only kept by the framework until it resumes.
            if (next.rateSet)
                framework.setSampleRate (next.rate);
            if (next.sizeSet)
            {
                hostBlockSize = (int) std::clamp<VstIntPtr> (next.size, 0, maxStandInFrames / 2);
                framework.setBlockSize (next.size);
            }
            if (next.switched || next.on != frameworkOn)
            {
                if (frameworkOn)
                {
                    framework.switchOn (false);
                    frameworkOn = false;
                }
                if (next.on)
                {
                    makeStandIns();
                    framework.switchOn (true);
                    frameworkOn = true;
                    resumedHere = true;
                }
            }
        }

        settling.store (false);
        if (result == Settled::waitsForBlocks || ! asked.load())
            return result;
    }
}

void Vst2BlockPath::shut()
{
    const std::lock_guard<std::mutex> lock (askedLock);
    isShut = true;
    path.fetch_and (~openBit, std::memory_order_acq_rel);
}

void Vst2BlockPath::reset()
{
    const std::lock_guard<std::mutex> lock (askedLock);
    path.store (0);
    request = {};
    isShut = false;
    asked.store (false);
    settling.store (false);
    frameworkOn = false;
    hostBlockSize = defaultBlockSize;
}

void Vst2BlockPath::makeStandIns()
{
    standInFrames = 2 * hostBlockSize;
    const auto samples = (size_t) std::max (0, outputChannels) * (size_t) standInFrames;
    floatStandIns.assign (samples, 0.0f);
    doubleStandIns.assign (samples, 0.0);
}

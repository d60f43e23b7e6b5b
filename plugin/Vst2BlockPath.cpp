#include "plugin/Vst2BlockPath.h"

#include <algorithm>
#include <thread>

bool Vst2BlockPath::enter() noexcept
{
    inPath.fetch_add (1);
    if (open.load())
        return true;
    inPath.fetch_sub (1);
    return false;
}

void Vst2BlockPath::leave() noexcept
{
    // The release makes the block's writes visible to closeAndWait once it reads the lowered
    // count.
    inPath.fetch_sub (1, std::memory_order_release);
}

void Vst2BlockPath::closeAndWait() noexcept
{
    open.store (false);
    while (inPath.load() > 0)
        std::this_thread::yield();
}

void Vst2BlockPath::openAgain() noexcept
{
    open.store (true);
}

void Vst2BlockPath::reset() noexcept
{
    open.store (false);
    inPath.store (0);
    hostBlockSize.store (defaultBlockSize);
}

void Vst2BlockPath::hostSetsBlockSize (VstIntPtr frames) noexcept
{
    // A size of 40000 is kept as 32768, so doubling it gives at most 65536; a negative one becomes
    // 0, for which standIn returns null.
    hostBlockSize.store ((int) std::clamp<VstIntPtr> (frames, 0, maxStandInFrames / 2));
}

void Vst2BlockPath::makeStandIns (int channels)
{
    standInFrames = 2 * hostBlockSize.load();
    const auto samples = (size_t) std::max (0, channels) * (size_t) standInFrames;
    floatStandIns.assign (samples, 0.0f);
    doubleStandIns.assign (samples, 0.0);
}

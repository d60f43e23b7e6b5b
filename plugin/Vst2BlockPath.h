#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <vector>

/** The way of an instance's blocks and event lists into the framework, open while the host has
    the instance switched on (effMainsChanged) and the framework is ready to render.

    The framework's suspend frees the channel tables its block renders through, its resume builds
    them anew, and a block it gets before any resume resumes it there, on the audio thread. So
    neither switch may run beside a block or an event list, and a block of a switched-off
    instance must not reach the framework. A block counts itself in, then looks whether the path
    is open; a switch closes it, then waits until no block is counted in (both sequentially
    consistent: either the block sees the path closed, or the switch sees the block and waits
    for it, one block at most).

    The path also keeps output channels of its own, for a host that leaves some out (a null
    channel, or one buffer for two channels): the framework would make a channel of twice the
    block size itself, on the audio thread, and write a longer block past its end.

    Threads: enter, leave and standIn on the audio thread (atomic steps, no lock, no allocation);
    the switch's steps (closeAndWait, makeStandIns, openAgain) on the host's thread that switches,
    one switch at a time. Nothing here calls the host. */
class Vst2BlockPath
{
public:
    /** A block or event list counts itself in: true if the path is open, and then leave() must
        follow once it is out of the framework; false, and it must not go in. */
    bool enter() noexcept;
    void leave() noexcept;

    /** Closes the path and waits until the blocks in it have left. */
    void closeAndWait() noexcept;

    /** Opens the path, once the framework is ready to render. */
    void openAgain() noexcept;

    /** A new instance: switched off until the host switches it on. */
    void reset() noexcept;

    /** The block size the host set (effSetBlockSize), in samples. */
    void hostSetsBlockSize (VstIntPtr frames) noexcept;

    /** Makes `channels` output channels of the path's own, each for blocks of up to twice the
        host's block size (as many as the framework's). Only while the path is closed: a switch
        makes them before it opens the path again. */
    void makeStandIns (int channels);

    /** Stand-in output channel `channel` for a block of `frames` (from inside the path), or null
        for a block longer than the stand-ins or a channel beyond them. */
    template <typename Sample>
    Sample* standIn (int channel, int frames) noexcept
    {
        if constexpr (std::is_same_v<Sample, float>)
            return pick (floatStandIns, channel, frames);
        else
            return pick (doubleStandIns, channel, frames);
    }

private:
    template <typename Sample>
    Sample* pick (std::vector<Sample>& samples, int channel, int frames) const noexcept
    {
        if (channel < 0 || frames > standInFrames || standInFrames == 0
            || ((size_t) channel + 1) * (size_t) standInFrames > samples.size())
            return nullptr;
        return samples.data() + (size_t) channel * (size_t) standInFrames;
    }

    static constexpr int defaultBlockSize = 1024;   // the framework's, until the host sets one
    static constexpr int maxStandInFrames = 1 << 16;

    std::atomic<bool> open { false };
    std::atomic<int> inPath { 0 };
    std::atomic<int> hostBlockSize { defaultBlockSize };
    int standInFrames = 0;
    std::vector<float> floatStandIns;
    std::vector<double> doubleStandIns;
};

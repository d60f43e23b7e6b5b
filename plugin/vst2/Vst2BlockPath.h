#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <vector>

/** The way of an instance's blocks and event lists into the framework, and the host's switches
    (effMainsChanged, effSetSampleRate, effSetBlockSize) that open and close it.

    The framework's suspend frees the channel tables its block renders through, its resume builds
    them anew, and a block it gets before any resume resumes it there, on the audio thread. So a
    switch of the framework must never run beside a block or an event list, nor beside another
    switch, and a block of a switched-off instance must not reach the framework.

    Nothing here waits. A block may be out in the host's callback (its time, its process level)
    while the host's thread that switches holds a lock that callback takes: a switch that waited
    for the block would freeze the host. So a host's switch only says what the host asks for and
    closes the path to new blocks at once; the framework is brought to it by whichever thread
    finds the path empty and nobody else at it (settle), one thread at a time. A switch that finds
    a block still in the path leaves the rest waiting (settle says so), for a thread that comes
    once the block has left; blocks meanwhile render silence. Only that thread opens the path
    again, once the framework has resumed and nothing newer waits.

    The path's state is one word (open, and the count of blocks in), so a block either enters an
    open path and is counted, or finds it closed and never goes in: a switch that closes it sees
    exactly the blocks it must not run beside.

    The path also keeps output channels of its own, for a host that leaves some out (a null
    channel, or one buffer for two channels): the framework would make a channel of twice the
    block size itself, on the audio thread, and write a longer block past its end.

    Threads: enter, leave, blocksIn and standIn on any thread, the audio thread included (atomic
    steps, no lock, no allocation); the host's switches on any thread (a short lock around the
    asked state, never held while anything else runs); settle on any thread but the audio thread
    (it allocates as the framework resumes). Nothing here calls the host. */
class Vst2BlockPath
{
public:
    /** What settle brings the framework to: the guard forwards each to the framework's
        dispatcher, with the host's calls it makes answered plainly (the thread may be any). */
    struct Framework
    {
        virtual ~Framework() = default;
        virtual void switchOn (bool on) = 0;
        virtual void setSampleRate (float rate) = 0;
        virtual void setBlockSize (VstIntPtr frames) = 0;
    };

    enum class Settled
    {
        done,                   // the framework is as the host asked (and resumed here, if resumedHere)
        byAnotherThread,        // another thread is at it, and takes this thread's request too
        waitsForBlocks          // a block is in the path: the rest waits until it has left
    };

    //==============================================================================
    /** A block or event list counts itself in: true if the path is open, and then leave() must
        follow once it is out of the framework; false, and it must not go in. */
    bool enter() noexcept;
    void leave() noexcept;

    /** Whether a block or event list is in the path now. */
    bool blocksIn() const noexcept;

    //==============================================================================
    /** The host switches the instance on or off (any value but 0 is on). Every switch reaches
        the framework, also a resume of an instance already on (the framework prepares again);
        the path closes at once. */
    void hostSwitches (VstIntPtr value);

    /** The host sets the sample rate or the block size: told to the framework in order with the
        switches, before the next resume, which prepares for them. */
    void hostSetsSampleRate (float rate);
    void hostSetsBlockSize (VstIntPtr frames);

    /** Brings the framework to what the host asked, on this thread, unless another thread is at
        it or a block is in the path (see Settled). `resumedHere` is set when this thread resumed
        the framework. Never waits. */
    Settled settle (Framework& framework, bool& resumedHere);

    /** Whether something the host asked has not reached the framework yet. */
    bool requestWaits() const noexcept { return asked.load(); }

    /** The instance closes: the path closes for good, and nothing reopens it. */
    void shut();

    /** A new instance: switched off until the host switches it on (not while another thread
        uses the path). */
    void reset();

    //==============================================================================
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

    /** Output channels of the instance, for the stand-ins (set before its first switch). */
    void setOutputChannels (int channels) noexcept { outputChannels = channels; }

private:
    template <typename Sample>
    Sample* pick (std::vector<Sample>& samples, int channel, int frames) const noexcept
    {
        if (channel < 0 || frames > standInFrames || standInFrames == 0
            || ((size_t) channel + 1) * (size_t) standInFrames > samples.size())
            return nullptr;
        return samples.data() + (size_t) channel * (size_t) standInFrames;
    }

    /** Makes the stand-ins for blocks of up to twice the host's block size (as many as the
        framework's). Only with the path closed and empty. */
    void makeStandIns();

    static constexpr std::uint32_t openBit = 1u << 31;
    static constexpr int defaultBlockSize = 1024;   // the framework's, until the host sets one
    static constexpr int maxStandInFrames = 1 << 16;

    // The path: openBit, and the count of blocks in.
    std::atomic<std::uint32_t> path { 0 };

    // What the host asked and the framework has not been told yet (under askedLock).
    struct Request
    {
        bool on = false;           // the newest switch
        bool switched = false;     // a switch came: the framework suspends (if on) and resumes (if on is asked)
        bool rateSet = false;
        float rate = 0.0f;
        bool sizeSet = false;
        VstIntPtr size = 0;
    };
    std::mutex askedLock;
    Request request;
    bool isShut = false;
    std::atomic<bool> asked { false };

    // The one thread at the framework (a flag tried, never waited for), and what it has told it.
    std::atomic<bool> settling { false };
    bool frameworkOn = false;
    int hostBlockSize = defaultBlockSize;

    int outputChannels = 0;
    int standInFrames = 0;
    std::vector<float> floatStandIns;
    std::vector<double> doubleStandIns;
};

#pragma once

#include "tools/vantor-render/MidiEventQueue.h"
#include "tools/vantor-render/Vst2Plugin.h"
#include "tools/vantor-render/WavWriter.h"

#include <cstdint>
#include <vector>

namespace vantor::render
{
/** Level figures of one rendered channel. */
struct ChannelStats
{
    double peak = 0.0;              // largest finite |sample|, linear
    double sumOfSquares = 0.0;      // of the finite samples
    std::int64_t frames = 0;        // samples looked at
    std::int64_t nonFinite = 0;     // NaN or infinite samples

    double rms() const noexcept;    // linear
};

/** Drives a resumed plug-in block by block: hands it the MIDI events due in each block,
    calls processReplacing on silent inputs, moves the transport and collects the stereo
    output (a mono plug-in feeds both sides) into an optional WAV file and level figures. */
class BlockRenderer
{
public:
    explicit BlockRenderer (Vst2Plugin& plugin);

    /** Before each block, set the next `perBlock` parameters (0 = none), cycling over all of
        them; a parameter alternates between 0.75 and 0.25 from one pass to the next, so no
        call repeats the value it had. */
    void setParameterSweep (int perBlock) noexcept { sweepPerBlock = perBlock; }
    std::int64_t parameterChanges() const noexcept { return sweepCalls; }
    /** CPU time of the rendering thread inside the sweep's setParameter calls, in seconds. */
    double parameterCpuSeconds() const noexcept { return sweepCpuNanos * 1.0e-9; }

    /** Renders numFrames more frames; events are taken from the queue as they fall due. */
    void render (MidiEventQueue& events, std::int64_t numFrames, WavWriter* out);

    const ChannelStats& left() const noexcept { return stats[0]; }
    const ChannelStats& right() const noexcept { return stats[1]; }

    /** Non-finite samples on any of the plug-in's outputs, not only the two written. */
    std::int64_t nonFiniteSamples() const noexcept { return nonFiniteAnyOutput; }

    std::int64_t eventsSent() const noexcept { return numEventsSent; }
    std::int64_t framesRendered() const noexcept { return position; }

    /** CPU time of the rendering thread spent inside processReplacing, in seconds: the
        plug-in's own cost, without the host's level checks and file writing. */
    double processCpuSeconds() const noexcept { return processCpuNanos * 1.0e-9; }

private:
    void resizeBuffers();

    Vst2Plugin& plugin;
    std::vector<std::vector<float>> inputBuffers, outputBuffers;
    std::vector<float*> inputPointers, outputPointers;
    ChannelStats stats[2];
    std::int64_t nonFiniteAnyOutput = 0;
    std::int64_t numEventsSent = 0;
    std::int64_t position = 0;
    std::int64_t processCpuNanos = 0;
    int sweepPerBlock = 0;
    std::int64_t sweepCalls = 0;
    std::int64_t sweepCpuNanos = 0;

    void sweepParameters();
};
} // namespace vantor::render

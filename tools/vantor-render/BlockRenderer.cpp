/*
 * Takes the plug-in through a span of frames in blocks of at most its block size. Each block gets
 * freshly zeroed buffers, then its due MIDI events, then the parameter sweep, and only then the
 * process call, whose output is measured and optionally written. The frame position and the sweep
 * counter outlive a render call, so a later call carries on where the last one stopped.
 */
#include "tools/vantor-render/BlockRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <time.h>

namespace vantor::render
{
namespace
{
std::int64_t threadCpuNanos() noexcept
{
    // Counts the calling thread only: time asleep or work done on other threads does not show.
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t> (t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

double ChannelStats::rms() const noexcept
{
    // Non-finite samples never entered the sum, so they must not dilute the mean: 100 frames with
    // 4 NaNs divide by 96.
    const auto finite = frames - nonFinite;
    return finite > 0 ? std::sqrt (sumOfSquares / static_cast<double> (finite)) : 0.0;
}

BlockRenderer::BlockRenderer (Vst2Plugin& p) : plugin (p)
{
    if (plugin.effect().processReplacing == nullptr)
        throw std::runtime_error ("the plug-in has no processReplacing");
}

void BlockRenderer::resizeBuffers()
{
    // Re-read on every block: a plug-in may change its bus layout through audioMasterIOChanged.
    const auto numInputs = std::max (0, plugin.effect().numInputs);
    const auto numOutputs = std::max (0, plugin.effect().numOutputs);
    const auto blockSize = static_cast<std::size_t> (plugin.blockSize());

    // render() reads outputBuffers[0] unchecked and relies on this throw.
    if (numOutputs == 0)
        throw std::runtime_error ("the plug-in has no audio outputs to render");

    inputBuffers.resize (static_cast<std::size_t> (numInputs));
    outputBuffers.resize (static_cast<std::size_t> (numOutputs));
    inputPointers.clear();
    outputPointers.clear();

    for (auto& b : inputBuffers)
    {
        b.assign (blockSize, 0.0f);
        inputPointers.push_back (b.data());
    }

    for (auto& b : outputBuffers)
    {
        // Cleared each time, so an output the plug-in leaves untouched is silence and not the
        // previous block again.
        b.assign (blockSize, 0.0f);
        outputPointers.push_back (b.data());
    }

    // Never hand the plug-in a null array, even without inputs.
    inputPointers.push_back (nullptr);
    outputPointers.push_back (nullptr);
}

void BlockRenderer::sweepParameters()
{
    auto& e = plugin.effect();
    if (sweepPerBlock <= 0 || e.numParams <= 0)
        return;

    // The batch is timed as a whole: the clock costs about as much as a cheap call.
    const auto cpuBefore = threadCpuNanos();
    for (int k = 0; k < sweepPerBlock; ++k, ++sweepCalls)
    {
        // With 3 parameters, call 4 is pass 1, index 1, value 0.25; calls 0 to 2 were pass 0 at
        // 0.75. The early return above keeps the divisor from being zero.
        const auto pass = sweepCalls / e.numParams;
        e.setParameter (&e, static_cast<int> (sweepCalls % e.numParams), (pass & 1) != 0 ? 0.25f : 0.75f);
    }
    sweepCpuNanos += threadCpuNanos() - cpuBefore;
}

void BlockRenderer::render (MidiEventQueue& events, std::int64_t numFrames, WavWriter* out)
{
    const auto blockSize = plugin.blockSize();
    const auto end = position + numFrames;

    while (position < end)
    {
        // The last block may be short: 1000 frames at block size 512 give 512, then 488.
        const auto n = static_cast<int> (std::min<std::int64_t> (blockSize, end - position));
        resizeBuffers();

        const auto due = events.take (position, n);
        plugin.sendEvents (due, position);
        numEventsSent += static_cast<std::int64_t> (due.size());

        sweepParameters();

        const auto cpuBefore = threadCpuNanos();
        plugin.process (inputPointers.data(), outputPointers.data(), n);
        processCpuNanos += threadCpuNanos() - cpuBefore;
        plugin.transport().advance (n);

        for (const auto& buffer : outputBuffers)
            for (int i = 0; i < n; ++i)
                if (! std::isfinite (buffer[static_cast<std::size_t> (i)]))
                    ++nonFiniteAnyOutput;

        const float* stereo[2] = { outputBuffers[0].data(),
                                   outputBuffers[outputBuffers.size() > 1 ? 1 : 0].data() };

        for (int ch = 0; ch < 2; ++ch)
        {
            auto& s = stats[ch];

            for (int i = 0; i < n; ++i)
            {
                const double x = stereo[ch][i];

                if (! std::isfinite (x))
                {
                    // A single NaN would turn the sum into NaN for good. The sample still counts
                    // in frames, which rms() corrects for.
                    ++s.nonFinite;
                    continue;
                }

                s.peak = std::max (s.peak, std::abs (x));
                s.sumOfSquares += x * x;
            }

            s.frames += n;
        }

        if (out != nullptr)
            out->write (stereo, n);

        position += n;
    }
}
} // namespace vantor::render

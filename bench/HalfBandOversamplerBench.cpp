/*
 * Times two oversamplers run separately or through the static pair functions, which take both at
 * once. A shared rig owns the units, their input signals and the output buffers, and its pointer
 * tables are what the calls receive. The downward cases need one upward pass before timing, so
 * that each unit holds upsampled audio to bring down. Units are not reset between iterations.
 */
#include "dsp/HalfBandOversampler.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

// Two voice filters' oversamplers over one 256-sample block: a stereo pair whose channels are
// alike and the cutoff signal up, the stereo pair down; one after the other ("Apart") and side
// by side ("Pair"). "Unlike" is the upward pass of pairs whose left and right differ.

namespace
{
constexpr int blockSize = 256;

// The pointer tables refer to the vectors of this same object, so use a rig where it was built and
// don't resize its vectors afterwards.
struct Rig
{
    HalfBandOversampler units[2];
    std::vector<float> audio[2][3];
    const float* inputs[2][3] {};
    std::vector<float> down[2][2];
    float* downPtrs[2][2] {};

    explicit Rig (bool alike = true)
    {
        for (int u = 0; u < 2; ++u)
        {
            // Three channels: left, right and the cutoff signal.
            units[u].prepare (3, blockSize);
            for (int c = 0; c < 3; ++c)
            {
                audio[u][c].resize (blockSize);
                // Channel 2 is a constant 0.5. Unit 0 steps its sine by 0.05 radians per sample
                // and unit 1 by 0.1. Left and right are exactly equal when alike; otherwise the
                // right is 0.7 radians ahead.
                for (int i = 0; i < blockSize; ++i)
                    audio[u][c][(size_t) i] = c == 2 ? 0.5f
                                                     : 0.3f * std::sin (0.05f * (float) (i * (u + 1)) + (alike ? 0.0f : 0.7f * (float) c));
                inputs[u][c] = audio[u][c].data();
            }
            for (int c = 0; c < 2; ++c)
            {
                down[u][c].resize (blockSize);
                downPtrs[u][c] = down[u][c].data();
            }
        }
    }

    // A view, not a copy: what is written through it lands in the down vectors.
    juce::dsp::AudioBlock<float> downBlock (int u) { return { downPtrs[u], 2, (size_t) blockSize }; }
};

void BM_HalfBandUp_Apart (benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        for (int u = 0; u < 2; ++u)
            benchmark::DoNotOptimize (rig.units[u].processSamplesUp (rig.inputs[u], blockSize).getChannelPointer (0));
}

void BM_HalfBandUp_Pair (benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
    {
        HalfBandOversampler::processSamplesUpPair (rig.units[0], rig.inputs[0], rig.units[1], rig.inputs[1], blockSize);
        // The pair call's result is fetched from the unit, with the length given in samples before
        // upsampling.
        benchmark::DoNotOptimize (rig.units[0].getUpsampledBlock (blockSize).getChannelPointer (0));
    }
}

void BM_HalfBandUp_UnlikeApart (benchmark::State& state)
{
    Rig rig (false);
    for (auto _ : state)
        for (int u = 0; u < 2; ++u)
            benchmark::DoNotOptimize (rig.units[u].processSamplesUp (rig.inputs[u], blockSize).getChannelPointer (0));
}

void BM_HalfBandUp_UnlikePair (benchmark::State& state)
{
    Rig rig (false);
    for (auto _ : state)
    {
        HalfBandOversampler::processSamplesUpPair (rig.units[0], rig.inputs[0], rig.units[1], rig.inputs[1], blockSize);
        benchmark::DoNotOptimize (rig.units[0].getUpsampledBlock (blockSize).getChannelPointer (0));
    }
}

void BM_HalfBandDown_Apart (benchmark::State& state)
{
    Rig rig;
    // Untimed. The loop below does not repeat it, so its cost stays out of the downward figures.
    for (int u = 0; u < 2; ++u)
        rig.units[u].processSamplesUp (rig.inputs[u], blockSize);
    for (auto _ : state)
        for (int u = 0; u < 2; ++u)
        {
            auto out = rig.downBlock (u);
            rig.units[u].processSamplesDown (out);
            benchmark::DoNotOptimize (rig.downPtrs[u][0]);
        }
}

void BM_HalfBandDown_Pair (benchmark::State& state)
{
    Rig rig;
    for (int u = 0; u < 2; ++u)
        rig.units[u].processSamplesUp (rig.inputs[u], blockSize);
    for (auto _ : state)
    {
        auto a = rig.downBlock (0), b = rig.downBlock (1);
        HalfBandOversampler::processSamplesDownPair (rig.units[0], a, rig.units[1], b);
        benchmark::DoNotOptimize (rig.downPtrs[0][0]);
    }
}
}

// Apart and Pair both handle two units per iteration, so their times compare directly without
// scaling.
BENCHMARK (BM_HalfBandUp_Apart);
BENCHMARK (BM_HalfBandUp_Pair);
BENCHMARK (BM_HalfBandUp_UnlikeApart);
BENCHMARK (BM_HalfBandUp_UnlikePair);
BENCHMARK (BM_HalfBandDown_Apart);
BENCHMARK (BM_HalfBandDown_Pair);

/*
 * Times a phasor, a wavetable oscillator and a limiter, each on its own. Allocation, preparation
 * and test signals come before the timed loop, which then renders a block of the same size again
 * and again, and a shared reporter turns the final iteration count into a cost per frame. The
 * oscillator and the limiter overwrite their input, so their loops first copy in a fresh block,
 * and that copy is part of the measured time.
 */
#include "dsp/WaveTableOsc.h"
#include "dsp/ZuLimiter.h"
#include "dsp/ZuSsePhasor.h"

#include <benchmark/benchmark.h>
#include <cmath>

// Each case renders blocks at 48 kHz; the "time_per_sample" counter is the CPU time per
// sample frame (both channels for the stereo limiter).

namespace
{
constexpr double sampleRate = 48000.0;

// Call this after the timed loop, when iterations() holds the full count. The rate flag divides
// the frames by the CPU time and the invert flag turns that over: 1000 iterations of 512 frames in
// 1 ms give about 1.95 ns.
void reportPerSample (benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["time_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ZuSsePhasor (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<float> block (storage, 1, (size_t) blockSize);

    ZuSsePhasor<float> phasor;
    phasor.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
    phasor.setFrequency (5.3f);
    // Benchmark arguments are integers, so the offset arrives in percent: 25 becomes 0.25.
    phasor.setPhaseOffset ((float) state.range (1) / 100.0f);

    for (auto _ : state)
    {
        phasor.process (block, blockSize);
        benchmark::DoNotOptimize (block.getChannelPointer (0));
        // Together with the escaped pointer above, this makes the compiler treat the samples as
        // read, so it can't drop the rendering.
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}
// 61 isn't a multiple of four, so a loop taking four samples at a time has one left over.
BENCHMARK (BM_ZuSsePhasor)->ArgNames ({ "block", "offset%" })->Args ({ 512, 0 })->Args ({ 512, 25 })->Args ({ 61, 0 });

void BM_WaveTableOsc (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    constexpr int tableLength = 2048;

    juce::HeapBlock<char> tableMemory;
    juce::dsp::AudioBlock<float> tables (tableMemory, 1, tableLength + 1);
    // The extra last point repeats the first (2048 % 2048 = 0), so interpolating from point 2047
    // finds its neighbour without wrapping.
    for (int i = 0; i <= tableLength; ++i)
        tables.setSample (0, i, std::sin (juce::MathConstants<float>::twoPi * (float) (i % tableLength) / tableLength));

    std::array<WaveTableOsc::WaveTableInfo, WaveTableOsc::maxNumWaveTables> descriptors {};
    descriptors[0] = { 0.6666666666666666, tableLength };

    WaveTableOsc osc;
    osc.setTables (tables);
    osc.setWaveTables (1, descriptors);
    osc.setPhaseInc (440.0 / sampleRate);

    juce::HeapBlock<char> phaseMemory, blockMemory;
    juce::dsp::AudioBlock<float> phases (phaseMemory, 1, (size_t) blockSize), block (blockMemory, 1, (size_t) blockSize);
    // Phases are in cycles, wrapped to [0, 1), at the increment set above: sample 110 is at 1.0083
    // and becomes 0.0083.
    for (int i = 0; i < blockSize; ++i)
        phases.setSample (0, i, std::fmod ((float) i * 440.0f / (float) sampleRate, 1.0f));

    for (auto _ : state)
    {
        block.copyFrom (phases);   // the oscillator works in place on its phases
        osc.processBlock (block, blockSize);
        benchmark::DoNotOptimize (block.getChannelPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}
BENCHMARK (BM_WaveTableOsc)->ArgName ("block")->Arg (512);

void BM_ZuLimiter (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    ZuLimiter limiter;
    limiter.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    limiter.setAtkSec (0.002f);
    limiter.setRelSec (0.1f);
    limiter.setThreshDB (-0.4f);

    juce::HeapBlock<char> sourceMemory, blockMemory;
    juce::dsp::AudioBlock<float> source (sourceMemory, 2, (size_t) blockSize), block (blockMemory, 2, (size_t) blockSize);
    // The fixed seed gives the same noise on each run. Its peaks reach 1.5, above the -0.4 dB
    // threshold (about 0.955).
    juce::Random random (1);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * 1.5f);

    for (auto _ : state)
    {
        // Without this copy the limiter would be fed its own output from the second iteration on.
        block.copyFrom (source);
        limiter.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (block.getChannelPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}
BENCHMARK (BM_ZuLimiter)->ArgName ("block")->Arg (512);
} // namespace

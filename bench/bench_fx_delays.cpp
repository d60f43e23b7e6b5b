/*
 * Measures the CPU cost of three delay engines, each alone through one template and then chained
 * in a rack. Each benchmark makes one noise block, and every iteration restores that block,
 * processes it in place and marks the result as used. The closing report call reads the iteration
 * count, so it has to follow the loop.
 */
#include "fx/ZuRackFx_DelayEngine.h"
#include "fx/ZuRackFx_ModDelayEngine.h"
#include "fx/ZuRackFx_RevDelayEngine.h"
#include "bench/FxBenchRig.h"
#include "tests/fx/RackFixture.h"

#include <benchmark/benchmark.h>
#include <memory>

// CPU time per second of stereo audio at 48 kHz in 256-sample blocks, catalogue defaults
// (120 BPM, feedback 0.5), fed with noise. The "cpu_per_audio_second" counter is in seconds.

namespace vantor::bench
{
namespace
{
juce::AudioBuffer<float> noise()
{
    // The fixed seed gives the same noise in every run, so timings stay comparable.
    juce::Random random (5);
    juce::AudioBuffer<float> b (2, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            b.setSample (c, i, random.nextFloat() - 0.5f);
    return b;
}

void report (benchmark::State& state)
{
    // An item is one stereo frame: 1000 iterations of 256 samples count as 256000 items, not
    // 512000.
    state.SetItemsProcessed (state.iterations() * blockSize);
    reportCpuPerAudioSecond (state);
}

template <typename Engine, typename Model>
void BM_DelayUnit (benchmark::State& state)
{
    FxBenchUnit<Model, Engine> unit ([] (Model& model)
    {
        model.bpm = 120.0f;
        // The reciprocal is a field of its own, so it must change together with bpm.
        model.invBpm = 1.0f / 120.0f;
    });

    const auto source = noise();
    auto buffer = source;
    juce::dsp::AudioBlock<float> block (buffer);
    for (auto _ : state)
    {
        // Without this copy each iteration would process the previous output. The size never
        // changes, so the pointers held by block stay valid.
        buffer.makeCopyOf (source, true);
        unit.engine.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    report (state);
}

void BM_RackWithThreeDelays (benchmark::State& state)
{
    vantor::test::RackFixture f (sampleRate, blockSize);
    for (auto* m : f.allModels())
    {
        m->bpm = 120.0f;
        m->invBpm = 1.0f / 120.0f;
    }
    f.chain.setFxOrderStr ("FxChain:100 110 120");
    f.run ((int) sampleRate, blockSize);       // past the chain's fade out and in

    const auto source = noise();
    auto buffer = source;
    juce::dsp::AudioBlock<float> block (buffer);
    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        f.rack.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["units"] = f.rack.getNumUnits();
    report (state);
}
} // namespace

BENCHMARK_TEMPLATE (BM_DelayUnit, ZuRackFx_DelayEngine, FxDelayData);
BENCHMARK_TEMPLATE (BM_DelayUnit, ZuRackFx_RevDelayEngine, FxRevDelayData);
BENCHMARK_TEMPLATE (BM_DelayUnit, ZuRackFx_ModDelayEngine, FxModDelayData);
BENCHMARK (BM_RackWithThreeDelays);
} // namespace vantor::bench

#include "fx/ZuRackFx_CompEngine.h"
#include "fx/ZuRackFx_GateEngine.h"
#include "fx/ZuRackFx_EnvShaperEngine.h"
#include "fx/ZuRackFx_ReverbEngine.h"
#include "bench/FxBenchRig.h"

#include <benchmark/benchmark.h>
#include <random>
#include <utility>

// Each case renders one second of stereo noise at 48 kHz in 256-sample blocks per iteration
// (catalogue defaults, unit on): the CPU time per iteration is the CPU time per second of
// audio, and 1 ms of it is 0.1 % of one core in real time.

namespace vantor::bench
{
namespace
{
template <typename Model, typename Engine>
void runUnit (benchmark::State& state, std::initializer_list<std::pair<const char*, float>> controls = {})
{
    FxBenchUnit<Model, Engine> unit ([controls] (Model& model)
    {
        for (const auto& [id, value] : controls)
            model.setParamVal (id, value);
    });

    juce::AudioBuffer<float> buffer (2, (int) sampleRate);
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    const auto refill = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, dist (rng));
    };

    for (auto _ : state)
    {
        state.PauseTiming();
        refill();
        state.ResumeTiming();
        unit.rig.run (unit.engine, buffer, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * buffer.getNumSamples());
}

// The compressor at -19.4 dB works its static curve on most samples of the noise.
void BM_FxCompressor (benchmark::State& s)      { runUnit<FxCompData, ZuRackFx_CompEngine> (s, { { "fx_comp_thresh", 0.5f }, { "fx_comp_dw", 0.5f } }); }
void BM_FxNoiseGate (benchmark::State& s)       { runUnit<FxGateData, ZuRackFx_GateEngine> (s); }
void BM_FxEnvelopeShaper (benchmark::State& s)  { runUnit<FxEnvShaperData, ZuRackFx_EnvShaperEngine> (s); }
void BM_FxPlateReverb (benchmark::State& s)     { runUnit<FxReverbData, ZuRackFx_ReverbEngine> (s); }

BENCHMARK (BM_FxCompressor)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FxNoiseGate)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FxEnvelopeShaper)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FxPlateReverb)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace vantor::bench

#include "fx/ZuRackFx_FreqShifterEngine.h"
#include "fx/ZuRackFx_GrainDelayEngine.h"
#include "fx/ZuRackFx_GrainShifterEngine.h"
#include "tests/fx/FxTestRig.h"

#include <benchmark/benchmark.h>

// Each case runs 256-sample stereo blocks at 48 kHz through one effect, switched on with a
// shifting setting. "cpu_per_audio_s" is the CPU time per second of stereo audio.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

template <typename Engine, typename Model>
void runEffect (benchmark::State& state, Model& model, std::initializer_list<std::pair<const char*, float>> settings)
{
    vantor::test::startModel (model);
    for (const auto& [id, v] : settings)
        model.isContain (id, v);

    vantor::test::FxUnitRig rig (sampleRate, blockSize);
    Engine engine (model);
    rig.attach (engine);

    auto buffer = vantor::test::sineBuffer (440.0, sampleRate, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);
    for (auto _ : state)
    {
        engine.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["cpu_per_audio_s"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GrainDelay (benchmark::State& state)
{
    FxGrainDelayData model;
    runEffect<ZuRackFx_GrainDelayEngine> (state, model, { { "fx_graindelay_tune", 7.0f }, { "fx_graindelay_fine", 0.3f } });
}
BENCHMARK (BM_GrainDelay);

void BM_PitchShifter (benchmark::State& state)
{
    FxGshiftData model;
    runEffect<ZuRackFx_GrainShifterEngine> (state, model, { { "fx_grainshift_tune", 7.0f }, { "fx_grainshift_dw", 0.5f } });
}
BENCHMARK (BM_PitchShifter);

void BM_FreqShifter (benchmark::State& state)
{
    FxFshiftData model;
    runEffect<ZuRackFx_FreqShifterEngine> (state, model, { { "fx_freqshift_freq", 0.5f }, { "fx_freqshift_nsb", 0.5f },
                                                           { "fx_freqshift_dw", 0.5f } });
}
BENCHMARK (BM_FreqShifter);
} // namespace

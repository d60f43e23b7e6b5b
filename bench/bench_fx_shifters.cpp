/*
 * Times three shifting effects through one shared template. Each benchmark names an engine, its
 * model and a list of parameter ids with values, which runEffect applies through the bench unit's
 * setup callback. The loop then processes one block per iteration, and the counter set after it
 * relates the CPU time to the audio rendered.
 */
#include "fx/ZuRackFx_FreqShifterEngine.h"
#include "fx/ZuRackFx_GrainDelayEngine.h"
#include "fx/ZuRackFx_GrainShifterEngine.h"
#include "bench/FxBenchRig.h"

#include <benchmark/benchmark.h>

// Each case runs 256-sample stereo blocks at 48 kHz through one effect, switched on with a
// shifting setting. "cpu_per_audio_s" is the CPU time per second of stereo audio.

namespace vantor::bench
{
namespace
{
template <typename Engine, typename Model>
void runEffect (benchmark::State& state, std::initializer_list<std::pair<const char*, float>> settings)
{
    // Capturing the initializer_list copies only a view of the pairs. Their array lives until the
    // caller's runEffect expression ends, so the callback must not be kept beyond this call.
    FxBenchUnit<Model, Engine> unit ([settings] (Model& model)
    {
        for (const auto& [id, v] : settings)
            model.isContain (id, v);
    });

    auto buffer = vantor::test::sineBuffer (440.0, sampleRate, blockSize);
    juce::dsp::AudioBlock<float> block (buffer);
    for (auto _ : state)
    {
        unit.engine.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportCpuPerAudioSecond (state, "cpu_per_audio_s");
}

void BM_GrainDelay (benchmark::State& state)
{
    runEffect<ZuRackFx_GrainDelayEngine, FxGrainDelayData> (state, { { "fx_graindelay_tune", 7.0f }, { "fx_graindelay_fine", 0.3f } });
}
BENCHMARK (BM_GrainDelay);

void BM_PitchShifter (benchmark::State& state)
{
    runEffect<ZuRackFx_GrainShifterEngine, FxGshiftData> (state, { { "fx_grainshift_tune", 7.0f }, { "fx_grainshift_dw", 0.5f } });
}
BENCHMARK (BM_PitchShifter);

void BM_FreqShifter (benchmark::State& state)
{
    runEffect<ZuRackFx_FreqShifterEngine, FxFshiftData> (state, { { "fx_freqshift_freq", 0.5f }, { "fx_freqshift_nsb", 0.5f },
                                                           { "fx_freqshift_dw", 0.5f } });
}
BENCHMARK (BM_FreqShifter);
} // namespace
} // namespace vantor::bench

#include "fx/ZuRackFx_PhaserEngine.h"
#include "fx/ZuRackFx_TrePanEngine.h"
#include "fx/ZuRackFx_UtilityEngine.h"
#include "bench/FxBenchRig.h"

#include <benchmark/benchmark.h>
#include <random>

// Each case renders one second of stereo noise at 48 kHz in 256-sample blocks per iteration:
// the reported CPU time is the CPU time per second of audio (1 ms = 0.1 % of one core). The "moving" cases keep a glide
// running (centre or depth modulated by a changing source), the worst case for per-sample work.

namespace vantor::bench
{
namespace
{
template <typename Model, typename Engine, typename Setup>
void runUnit (benchmark::State& state, Setup&& setup)
{
    FxBenchUnit<Model, Engine> unit (setup);
    auto& rig = unit.rig;
    auto& engine = unit.engine;

    juce::AudioBuffer<float> buffer (2, (int) sampleRate);
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    const auto refill = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, dist (rng));
    };

    const bool moving = state.range (0) != 0;
    float source = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        refill();
        state.ResumeTiming();
        if (moving)
        {
            juce::dsp::AudioBlock<float> all (buffer);
            for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
            {
                source = source > 0.9f ? 0.0f : source + 0.01f;
                rig.setSource (4, source);
                auto block = all.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, buffer.getNumSamples() - start));
                engine.process (juce::dsp::ProcessContextReplacing<float> (block));
            }
        }
        else
        {
            rig.run (engine, buffer, blockSize);
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
}

void modulate (FxDataModelBase& m, const juce::String& id)
{
    m.setParamVal (id + "_modsrc1", 4.0f);      // velocity, stepped per block by the loop
    m.setParamVal (id + "_moddep1", 0.5f);
}

void BM_FxPhaser (benchmark::State& s)
{
    runUnit<FxPhaserData, ZuRackFx_PhaserEngine> (s, [] (FxPhaserData& m) { modulate (m, "fx_phaser_center"); });
}
void BM_FxTremoloPan (benchmark::State& s)
{
    runUnit<FxTrePanData, ZuRackFx_TrePanEngine> (s, [] (FxTrePanData& m)
    {
        m.setParamVal ("fx_trepan_ph", 0.5f);
        modulate (m, "fx_trepan_depth");
    });
}
void BM_FxUtility (benchmark::State& s)
{
    runUnit<FxUtilData, ZuRackFx_UtilityEngine> (s, [] (FxUtilData& m)
    {
        m.setParamVal ("fx_utility_wid", 0.8f);
        modulate (m, "fx_utility_pan");
    });
}

BENCHMARK (BM_FxPhaser)->ArgName ("moving")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FxTremoloPan)->ArgName ("moving")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FxUtility)->ArgName ("moving")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace vantor::bench

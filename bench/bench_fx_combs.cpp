/*
 * Measures four delay-type effects through one shared template, each with modulation off and on.
 * The template sets up the model, fills a noise block and a modulation signal once, then times
 * repeated in-place calls of the engine's process.
 */
#include "fx/ZuRackFx_ChorusEngine.h"
#include "fx/ZuRackFx_CombEngine.h"
#include "fx/ZuRackFx_DualCombEngine.h"
#include "fx/ZuRackFx_FlangerEngine.h"
#include "bench/FxBenchRig.h"

#include <benchmark/benchmark.h>

// Each case runs one effect at its catalogue defaults over stereo noise in 256-sample blocks
// at 48 kHz. The "cpu_per_audio_second" counter is the CPU time one second of stereo audio
// costs (seconds per second; 0.01 is 1 % of one core).

namespace vantor::bench
{
namespace
{
template <typename Model, typename Engine>
void runEffect (benchmark::State& state, bool modulated)
{
    FxBenchUnit<Model, Engine> unit ([modulated] (Model& model)
    {
        // Puts a source on every modulatable parameter. updateActive() comes last so that it sees
        // the new source and depth.
        if (modulated)
            for (int k = 0; k < model.getNumModParams(); ++k)
            {
                auto* p = model.getModParam (k);
                p->source1 = 8;
                p->depth1 = 0.3f;
                p->updateActive();
            }
    });

    juce::AudioBuffer<float> buffer (2, blockSize);
    // The fixed seed gives every case the same noise. Values in 0 to 1 map to -0.5 to 0.5, so 0.75
    // becomes 0.25.
    juce::Random random (1);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
    // At 0.05 radians a sample, 256 samples cover 12.8 radians, about two sine cycles. It is
    // filled in the unmodulated case too.
    auto lfo = unit.rig.modSignal.getSingleChannelBlock (0);
    for (int i = 0; i < blockSize; ++i)
        lfo.setSample (0, i, std::sin (0.05f * (float) i));

    // The block refers to the buffer's samples without copying, so the engine writes its output
    // over its input.
    juce::dsp::AudioBlock<float> block (buffer);
    for (auto _ : state)
    {
        unit.engine.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (block.getChannelPointer (0));
        benchmark::ClobberMemory();
    }

    // Counts stereo frames: 256 per iteration, not 512.
    state.SetItemsProcessed (state.iterations() * blockSize);
    reportCpuPerAudioSecond (state);
}

void BM_FxComb (benchmark::State& s)        { runEffect<FxCombData, ZuRackFx_CombEngine> (s, s.range (0) != 0); }
void BM_FxDualComb (benchmark::State& s)    { runEffect<FxDualCombData, ZuRackFx_DualCombEngine> (s, s.range (0) != 0); }
void BM_FxChorus (benchmark::State& s)      { runEffect<FxChorusData, ZuRackFx_ChorusEngine> (s, s.range (0) != 0); }
void BM_FxFlanger (benchmark::State& s)     { runEffect<FxFlangerData, ZuRackFx_FlangerEngine> (s, s.range (0) != 0); }
} // namespace

BENCHMARK (BM_FxComb)->Arg (0)->Arg (1);
BENCHMARK (BM_FxDualComb)->Arg (0)->Arg (1);
BENCHMARK (BM_FxChorus)->Arg (0)->Arg (1);
BENCHMARK (BM_FxFlanger)->Arg (0)->Arg (1);
} // namespace vantor::bench

/*
 * Times four nonlinear effect engines on one second of a 220 Hz sine. Each benchmark gives
 * renderSecond a lambda that writes the model's fields directly, and renderSecond passes it to the
 * bench unit before the timed loop. The lambdas read state.range (0), so each Arg registered with
 * a benchmark yields a separate timing of one mode or mix.
 */
#include "fx/ZuRackFx_ClipEngine.h"
#include "fx/ZuRackFx_LofiDelayEngine.h"
#include "fx/ZuRackFx_LofiEngine.h"
#include "fx/ZuRackFx_OdDistEngine.h"
#include "bench/FxBenchRig.h"

#include <benchmark/benchmark.h>

// Each iteration renders one second of stereo audio at 48 kHz in 256-sample blocks, so the
// reported time per iteration is the CPU time one second of audio costs.

namespace vantor::bench
{
namespace
{
// 48000 / 256 is 187.5, so 188 whole blocks make 48128 samples, 128 more than one second.
constexpr int blocksPerSecond = 188;    // 48000 / 256, rounded up

template <typename Engine, typename Model, typename Setup>
void renderSecond (benchmark::State& state, Setup&& setup)
{
    FxBenchUnit<Model, Engine> unit (setup);

    auto input = vantor::test::sineBuffer (220.0, sampleRate, blockSize * blocksPerSecond, 0.5f);
    auto buffer = input;
    for (auto _ : state)
    {
        // Restores the sine so that the effect does not distort its own output again on the next
        // pass; the copy is part of the measured time.
        buffer.makeCopyOf (input, true);
        unit.rig.run (unit.engine, buffer, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        // Makes the compiler treat memory as read here, so the writes to the buffer cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
}

void BM_Lofi (benchmark::State& state)
{
    renderSecond<ZuRackFx_LofiEngine, FxLofiData> (state, [&] (FxLofiData& m)
    {
        m.bits.value = 0.4f;
        m.rate.value = 0.5f;
        // Argument 0 selects 1.0, and a nonzero argument selects 0.5.
        m.dryWet.value = state.range (0) ? 0.5f : 1.0f;
    });
}
BENCHMARK (BM_Lofi)->ArgName ("mix")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

void BM_LofiDelay (benchmark::State& state)
{
    renderSecond<ZuRackFx_LofiDelayEngine, FxLofiDelayData> (state, [&] (FxLofiDelayData& m)
    {
        m.crushMode = (int) state.range (0);
    });
}
BENCHMARK (BM_LofiDelay)->ArgName ("mode")->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

void BM_Clip (benchmark::State& state)
{
    renderSecond<ZuRackFx_ClipEngine, FxClipData> (state, [&] (FxClipData& m)
    {
        m.mode = (int) state.range (0);
        m.threshold.value = 0.3f;
    });
}
BENCHMARK (BM_Clip)->ArgName ("mode")->Arg (0)->Arg (1)->Arg (2)->Arg (3)->Unit (benchmark::kMillisecond);

void BM_OdDist (benchmark::State& state)
{
    renderSecond<ZuRackFx_OdDistEngine, FxOdDistData> (state, [&] (FxOdDistData& m)
    {
        m.mode = (int) state.range (0);
        m.drive.value = 0.6f;
        m.preFilter.value = 0.3f;
        m.postFilter.value = 0.7f;
    });
}
BENCHMARK (BM_OdDist)->ArgName ("mode")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace vantor::bench

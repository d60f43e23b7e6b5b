// Cost of the block-start rebuild of all four user wavetables (the worst case: every wave
// changed, each with a full spectrum, so ten tables per set).
#include <benchmark/benchmark.h>
#include "model/ZuWaveTableBuilder.h"

namespace
{
void BM_RebuildFourUserWavetables (benchmark::State& state)
{
    OscData osc;
    std::array<juce::HeapBlock<char>, 4> storage;
    for (int k = 0; k < 4; ++k)
        osc.userWaveUnits[(size_t) k] = juce::dsp::AudioBlock<float> (storage[(size_t) k], 20, 2049).clear();

    ZuWaveTableBuilder builder (osc);
    juce::AudioBuffer<double> importBuffer (4, 2048);

    for (auto _ : state)
    {
        for (auto& flag : osc.rebuildPending)
            flag.store (true, std::memory_order_release);
        osc.anyRebuildPending.store (true, std::memory_order_release);

        benchmark::DoNotOptimize (builder.rebuildChangedTables (importBuffer));
        benchmark::ClobberMemory();
    }

    state.counters["tables"] = (double) (osc.userWaves[0].numTables * 4);
}
} // namespace

BENCHMARK (BM_RebuildFourUserWavetables)->Unit (benchmark::kMicrosecond);

#include "bench/OscBenchRig.h"
#include "synth/Vantor_Synth_OscEngine3.h"
#include "tests/synth/OscEngineTestRig.h"

#include <benchmark/benchmark.h>
#include <array>
#include <memory>

namespace
{
/** One voice's Mod OSC section (OSC1, OSC2 and the sub) at 48 kHz in 256-sample blocks;
    the argument is synth_modosc_mode, the OSC2 shape is a pulse. */
void modOscSection (benchmark::State& state)
{
    OscEngineTestRig rig;
    std::array<std::unique_ptr<Vantor_Synth_OscEngine3>, 3> engines;
    for (auto& e : engines)
    {
        e = std::make_unique<Vantor_Synth_OscEngine3> (rig.osc, 0);
        oscbench::prepareEngine (*e, rig, rig.spec (oscbench::rate));
    }
    rig.vibrato.prepare (rig.spec (oscbench::rate));
    juce::HeapBlock<char> copyMem;
    auto copy = rig.make (copyMem, 2);

    rig.g.oscmode = 2;
    rig.g.synth_modosc_mode = (int) state.range (0);
    rig.g.synth_modosc_syncmode = (int) state.range (1);
    rig.osc.oscUnits[1].synth_oscN_onoff = true;
    rig.osc.oscUnits[1].synth_oscN_wave2 = 1.0f;
    rig.osc.oscUnits[0].synth_oscN_edge.value = 0.6f;
    rig.osc.oscUnits[1].synth_oscN_edge.value = 0.6f;
    for (int k = 0; k < 3; ++k)
        engines[(size_t) k]->startNote (rig.g, 48.0f, -1.0f, 1.0f, 1.0, k);

    constexpr int n = oscbench::blockSize;
    auto v = rig.views (n);
    auto copyPair = copy.getSubBlock (0, (size_t) n);
    auto copyMono = copy.getSingleChannelBlock (0).getSubBlock (0, (size_t) n);

    for (auto _ : state)
    {
        for (int k = 0; k < 3; ++k)
            engines[(size_t) k]->process (v.pair[k], v.phase, v.scratch, v.width, v.modA, rig.modB, v.shared, v.lfo,
                                          rig.vibrato, copyPair, copyMono, rig.g, 0.0f, 0, n, k, k == 1, k == 2);
        benchmark::DoNotOptimize (rig.out.getChannelPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * n);
}
} // namespace

// {mode, sync mode}: plain, hard sync, self-sync, ring, self ring, FM, feedback FM
BENCHMARK (modOscSection)->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 1, 1 })->Args ({ 2, 0 })->Args ({ 2, 1 })
                         ->Args ({ 3, 0 })->Args ({ 4, 0 });

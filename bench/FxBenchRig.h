#pragma once

#include <benchmark/benchmark.h>
#include "tests/fx/FxTestRig.h"

/** What every audio-effect benchmark sets up: a unit at 48 kHz in 256-sample stereo blocks,
    its model started from the catalogue defaults and wired as the rack wires it. */
namespace vantor::bench
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** Model, engine and rig; setup (Model&) runs on the started model before the unit is prepared. */
template <typename Model, typename Engine>
struct FxBenchUnit
{
    template <typename Setup>
    explicit FxBenchUnit (Setup&& setup)
    {
        vantor::test::startModel (model);
        setup (model);
        rig.attach (engine);
    }

    FxBenchUnit() : FxBenchUnit ([] (Model&) {}) {}

    Model model;
    vantor::test::FxUnitRig rig { sampleRate, blockSize };
    Engine engine { model };
};

/** A counter of the CPU seconds one second of audio costs, one block per iteration. */
inline void reportCpuPerAudioSecond (benchmark::State& state, const char* name = "cpu_per_audio_second")
{
    state.counters[name] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace vantor::bench

#include "bench/OscBenchRig.h"
#include "synth/Vantor_Synth_OscEngine.h"
#include "synth/Vantor_Synth_OscEngine2.h"

#include <array>
#include <memory>

// One voice's oscillator section at 48 kHz in 256-sample blocks: the three engines of the
// section called in the voice's order, every oscillator sounding. "voice_cpu_percent" is the
// share of one core the section costs per voice in real time.

namespace oscbench
{
namespace
{
struct SectionBlocks : VoiceBlocks
{
    SectionBlocks()
    {
        for (int k = 0; k < 3; ++k)
        {
            auto& r = osc.oscUnits[(size_t) k];
            r.synth_oscN_onoff = true;
            r.synth_oscN_wid.value = 1.0f;
            r.synth_oscN_detune.value = 0.5f;
            g.synth_mixer_osc[k].value = 0.8f;
        }
        g.vibRateHz = 5.0f;
        g.synth_vib_osc1dep.value = g.synth_vib_osc2dep.value = g.synth_vib_osc3dep.value = 0.3f;
    }
};

/** "2OSC + SUB": OSC1 and OSC2 (saw-to-pulse half way), the sub; arg 1 = OSC2 hard-synced. */
void BM_TwoOscSection (benchmark::State& state)
{
    SectionBlocks b;
    b.g.synth_oscsync = state.range (0) != 0;
    for (int k = 0; k < 2; ++k)
    {
        b.osc.oscUnits[(size_t) k].synth_oscN_wmorph.value = 0.5f;
        b.osc.oscUnits[(size_t) k].synth_oscN_tune.value = (float) (7 * k);
    }

    std::array<std::unique_ptr<Vantor_Synth_OscEngine2>, 3> engines;
    for (int k = 0; k < 3; ++k)
    {
        engines[(size_t) k] = std::make_unique<Vantor_Synth_OscEngine2> (b.osc);
        prepareEngine (*engines[(size_t) k], b);
        engines[(size_t) k]->startNote (b.g, 57.0f, -1.0f, 1.0f, 1.0, k);
    }
    std::array<juce::dsp::AudioBlock<float>, 3> pairs { b.pair (0), b.pair (1), b.pair (2) };

    for (auto _ : state)
    {
        for (int k = 0; k < 3; ++k)
            engines[(size_t) k]->process (pairs[(size_t) k], b.phase, b.scratch, b.width, b.modA, b.modB, b.shared, b.lfo,
                                          b.vibrato, b.g, 0.0f, 0, blockSize, k, k == 1 && b.g.synth_oscsync, k == 2);
        benchmark::DoNotOptimize (b.out.getChannelPointer (0));
    }
    reportVoiceLoad (state);
}

/** "3OSC ": three oscillators (saw, pulse, triangle) with arg 0 lanes each (1 or 7). */
void BM_ThreeOscSection (benchmark::State& state)
{
    SectionBlocks b;
    const int lanes = (int) state.range (0);
    for (int k = 0; k < 3; ++k)
    {
        b.osc.oscUnits[(size_t) k].synth_oscN_wave = (float) k;
        b.osc.oscUnits[(size_t) k].synth_oscN_unison = lanes - 1;
    }

    std::array<std::unique_ptr<Vantor_Synth_OscEngine>, 3> engines;
    for (int k = 0; k < 3; ++k)
    {
        engines[(size_t) k] = std::make_unique<Vantor_Synth_OscEngine> (b.osc);
        prepareEngine (*engines[(size_t) k], b);
        engines[(size_t) k]->startNote (b.g, 57, -1, 1.0f, 1.0, k);
    }
    std::array<juce::dsp::AudioBlock<float>, 3> pairs { b.pair (0), b.pair (1), b.pair (2) };

    for (auto _ : state)
    {
        for (int k = 0; k < 3; ++k)
            engines[(size_t) k]->process (pairs[(size_t) k], b.phase, b.scratch, b.width, b.modA, b.modB, b.shared, b.lfo,
                                          b.vibrato, b.g, 0.0f, 0, blockSize, k);
        benchmark::DoNotOptimize (b.out.getChannelPointer (0));
    }
    reportVoiceLoad (state);
}
} // namespace

BENCHMARK (BM_TwoOscSection)->ArgName ("sync")->Arg (0)->Arg (1);
BENCHMARK (BM_ThreeOscSection)->ArgName ("lanes")->Arg (1)->Arg (7);
} // namespace oscbench

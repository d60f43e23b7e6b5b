#include "bench/OscBenchRig.h"
#include "model/ZuWaveTableBuilder.h"
#include "synth/Vantor_Synth_VecOscEngine.h"

#include <array>
#include <memory>

// One voice's "Vec OSC" section at 48 kHz in 256-sample blocks: four saw wavetable units at
// twice the rate, decimated, with vibrato on. "voice_cpu_percent" is the share of one core
// the section costs per voice in real time.

namespace oscbench
{
namespace
{
struct VecBlocks
{
    VecBlocks()
    {
        out = makeBlock (outMem, 10);
        work = makeBlock (workMem, 8);
        modA = makeBlock (modAMem, 16);
        modB = makeBlock (modBMem, 1, 7);

        for (size_t k = 0; k < 4; ++k)
        {
            osc.userWaveUnits[k] = makeBlock (tableMem[k], 20, OscData::waveLength + 1);
            builder.importWaveIndex = (int) k;
            builder.sawOsc();
            oscs[k].setTables (osc.userWaveUnits[k]);
            g.vec_osc[k].tune.value = (float) (3 * k);
        }
        g.oscmode = 4;
        g.vibRateHz = 5.0f;
        g.synth_vib_osc1dep.value = 0.3f;
        vibrato.prepare (voiceSpec());
    }

    OscData osc;
    SynthGlobalData g;
    ZuWaveTableBuilder builder { osc };
    std::array<WaveTableOsc, 4> oscs;
    ZuSsePhasor<float> vibrato;
    std::array<juce::HeapBlock<char>, 4> tableMem;
    juce::HeapBlock<char> outMem, workMem, modAMem, modBMem;
    juce::dsp::AudioBlock<float> out, work, modA, modB;
};

/** Arg 0: 0 XY pad, 1 path in loop mode with rotation. */
void BM_VecOscSection (benchmark::State& state)
{
    VecBlocks b;
    if (state.range (0) != 0)
    {
        b.g.vec_osc_ctrlmode = 1;
        b.g.vec_path_mode = 1;
        b.g.vec_path_gtime.value = 0.2f;
        b.g.vec_rotm_onoff = true;
    }

    auto engine = std::make_unique<Vantor_Synth_VecOscEngine> (b.osc);
    engine->prepare (voiceSpec());
    engine->startNote (b.g, 57.0f, -1.0f, 1.0f, 1.0, 0);

    auto pair = b.work.getSubsetChannelBlock (0, 2);
    auto one = b.work.getSingleChannelBlock (2);

    for (auto _ : state)
    {
        engine->processOsc (b.oscs, b.out, pair, pair, b.work, one, one, b.modA, b.modB, b.work, one, b.vibrato,
                            b.g, 0.0f, 0, blockSize);
        benchmark::DoNotOptimize (b.out.getChannelPointer (0));
    }

    reportVoiceLoad (state);
}
} // namespace

BENCHMARK (BM_VecOscSection)->ArgName ("path")->Arg (0)->Arg (1);
} // namespace oscbench

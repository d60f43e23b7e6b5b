#include "bench/OscBenchRig.h"
#include "synth/Vantor_Synth_OscEngine2.h"
#include "synth/Vantor_Synth_PdOscEngine.h"

#include <memory>

// One voice's "PD OSC" section at 48 kHz in 256-sample blocks: the PD engine (both
// oscillators, 4x oversampled, break points off the diagonal and vibrato on), then the sub as
// the voice calls it. "voice_cpu_percent" is the share of one core per voice in real time.

namespace oscbench
{
namespace
{
struct PdBlocks : VoiceBlocks
{
    PdBlocks()
    {
        for (int k = 0; k < 3; ++k)
        {
            auto& r = osc.oscUnits[(size_t) k];
            r.synth_oscN_onoff = true;
            r.synth_pdosc_xN.value = 0.2f + 0.3f * (float) k;
            r.synth_pdosc_yN.value = 0.7f;
            r.synth_pdoscN_yrange.value = 2.5f;
            g.synth_mixer_osc[k].value = 0.8f;
        }
        g.oscmode = 3;
        g.vibRateHz = 5.0f;
        g.synth_vib_osc1dep.value = g.synth_vib_osc2dep.value = 0.3f;
    }
};

/** arg 0: 1 = the sub as well, 0 = the PD engine alone. */
void BM_PdOscSection (benchmark::State& state)
{
    PdBlocks b;
    const bool withSub = state.range (0) != 0;
    auto pd = std::make_unique<Vantor_Synth_PdOscEngine> (b.osc, 0);
    prepareEngine (*pd, b);
    pd->startNote (b.g, 57.0f, -1.0f, 1.0f, 1.0, 0);

    auto sub = std::make_unique<Vantor_Synth_OscEngine2> (b.osc);
    prepareEngine (*sub, b);
    sub->startNote (b.g, 57.0f, -1.0f, 1.0f, 1.0, 2);

    auto p0 = b.pair (0), p1 = b.pair (1), p2 = b.pair (2);

    for (auto _ : state)
    {
        pd->processOsc12 (p0, p1, b.phase, b.scratch, b.width, b.modA, b.modB, b.shared, b.lfo, b.vibrato, b.g,
                          0.0f, 0, blockSize);
        if (withSub)
            sub->process (p2, b.phase, b.scratch, b.width, b.modA, b.modB, b.shared, b.lfo, b.vibrato, b.g,
                          0.0f, 0, blockSize, 2, false, true);
        benchmark::DoNotOptimize (b.out.getChannelPointer (0));
    }

    reportVoiceLoad (state);
}
} // namespace

BENCHMARK (BM_PdOscSection)->ArgName ("sub")->Arg (0)->Arg (1);
} // namespace oscbench

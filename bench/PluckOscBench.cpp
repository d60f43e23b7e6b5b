#include "bench/OscBenchRig.h"
#include "synth/Vantor_Synth_OscEngine2.h"
#include "synth/ZuPluckOscEngine.h"


// One voice's "Pluck OSC" section at 48 kHz in 256-sample blocks: both strings and the sub,
// called in the voice's order, every source sounding. A new note every second keeps the
// strings ringing. "voice_cpu_percent" is the share of one core per voice in real time.

namespace oscbench
{
namespace
{
constexpr int blocksPerNote = (int) (rate / blockSize);

struct PluckBlocks : VoiceBlocks
{
    PluckBlocks()
    {
        env = makeBlock (envMem, 1);
        env.fill (0.8f);

        prepareEngine (string1, *this);
        prepareEngine (string2, *this);
        prepareEngine (sub, *this);

        for (int k = 0; k < 2; ++k)
        {
            osc.oscUnits[(size_t) k].synth_oscN_onoff = true;
            osc.oscUnits[(size_t) k].synth_oscN_tune.value = (float) (7 * k);
            g.synth_mixer_osc[k].value = 0.8f;
        }
        g.synth_mixer_osc[2].value = 0.5f;
        g.vibRateHz = 5.0f;
    }

    void start (float note)
    {
        string1.startNote (g, note, -1.0f, 0.9f, 1.0, 0);
        string2.startNote (g, note, -1.0f, 0.9f, 1.0, 1);
        sub.startNote (g, note, -1.0f, 0.9f, 1.0, 2);
    }

    void renderBlock()
    {
        auto p0 = out.getSubsetChannelBlock (0, 2), p1 = out.getSubsetChannelBlock (2, 2), p2 = out.getSubsetChannelBlock (4, 2);
        string1.process (p0, phase, scratch, width, modA, modB, shared, lfo, vibrato, env, g, 0.0f, 0, blockSize, 0, false, false);
        string2.process (p1, phase, scratch, width, modA, modB, shared, lfo, vibrato, env, g, 0.0f, 0, blockSize, 1, false, false);
        sub.process (p2, phase, scratch, width, modA, modB, shared, lfo, vibrato, g, 0.0f, 0, blockSize, 2, false, true);
    }

    ZuPluckOscEngine string1 { osc }, string2 { osc };
    Vantor_Synth_OscEngine2 sub { osc };
    juce::HeapBlock<char> envMem;
    juce::dsp::AudioBlock<float> env;
};

/** Both strings and the sub; arg 0 plucked strings, 1 strings on continuous enveloped noise. */
void BM_PluckSection (benchmark::State& state)
{
    PluckBlocks b;
    for (int k = 0; k < 2; ++k)
        b.osc.oscUnits[(size_t) k].plk_oscN_aenv = state.range (0) != 0;

    int count = 0;
    for (auto _ : state)
    {
        if (count++ % blocksPerNote == 0)
            b.start (48.0f + (float) (count % 24));
        b.renderBlock();
        benchmark::DoNotOptimize (b.out.getChannelPointer (0));
    }
    reportVoiceLoad (state);
}
BENCHMARK (BM_PluckSection)->Arg (0)->Arg (1);
} // namespace
} // namespace oscbench

#include "fx/Zu3BandEQ.h"
#include "fx/ZuRackFx_FormantEngine.h"
#include "fx/ZuRackFx_SvfEngine.h"

#include "bench/FxBenchRig.h"

// One rack unit over one second of stereo audio at 48 kHz in 256-sample blocks, wired as the
// rack wires it. Argument 0: still parameters; 1: modulated by an LFO (signal source 8), the
// worst case (per-sample cutoff for the filter, a vowel sweep for the formant filter, a stage
// redesign in every block for the EQ). "cpu_per_second" is CPU time per second of audio.

namespace
{
using vantor::bench::blockSize;
constexpr double rate = vantor::bench::sampleRate;
constexpr int numBlocks = (int) rate / blockSize;

struct Wiring
{
    Wiring()    { audio = juce::dsp::AudioBlock<float> (audioStore, 2, blockSize); }

    void attach (ZuRackFx_ProcBase& unit)   { rig.attach (unit); }

    /** Renders one second; with modulation, source 8 carries a 2 Hz sine. The input is made
        beforehand, so only the copy into the block is timed besides the unit. */
    void runSecond (ZuRackFx_ProcBase& unit, bool modulated)
    {
        if (input.getNumSamples() == 0)
        {
            input.setSize (2, (int) rate);
            lfo.setSize (1, (int) rate);
            for (int i = 0; i < (int) rate; ++i)
            {
                const double t = i / rate;
                const float x = 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)
                              + 0.1f * (random.nextFloat() - 0.5f);
                input.setSample (0, i, x);
                input.setSample (1, i, -x);
                lfo.setSample (0, i, (float) std::sin (juce::MathConstants<double>::twoPi * 2.0 * t));
            }
        }

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::copy (audio.getChannelPointer ((size_t) c), input.getReadPointer (c, b * blockSize), blockSize);
            if (modulated)
                juce::FloatVectorOperations::copy (rig.modSignal.getChannelPointer (0), lfo.getReadPointer (0, b * blockSize), blockSize);
            unit.process (juce::dsp::ProcessContextReplacing<float> (audio));
            benchmark::DoNotOptimize (audio.getChannelPointer (0));
        }
    }

    vantor::test::FxUnitRig rig { rate, blockSize };
    juce::HeapBlock<char> audioStore;
    juce::dsp::AudioBlock<float> audio;
    juce::AudioBuffer<float> input, lfo;
    juce::Random random { 3 };
};

void report (benchmark::State& state)
{
    // One iteration renders one second, so CPU seconds per iteration is CPU per second of audio.
    state.counters["cpu_per_second"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate
                                                                    | benchmark::Counter::kInvert);
}

template <typename Model>
void startModel (Model& model)
{
    model.createParamMap();
    model.isContain (model.ids[0], 1.0f);
    model.takeOnOffChange();
}

void BM_Fx_Svf_OneSecond (benchmark::State& state)
{
    FxSvfData model;
    startModel (model);
    for (auto [id, v] : { std::pair { "fx_svf_cf", 0.5f }, { "fx_svf_reso", 0.6f }, { "fx_svf_envdep", 0.4f },
                          { "fx_svf_envatk", 0.2195f }, { "fx_svf_envrel", 0.6638f }, { "fx_svf_ftype", 1.0f } })
        model.isContain (id, v);
    if (state.range (0) != 0)
    {
        model.isContain ("fx_svf_cf_modsrc1", 8.0f);
        model.isContain ("fx_svf_cf_moddep1", 0.7f);
        model.isContain ("fx_svf_reso_modsrc1", 8.0f);
        model.isContain ("fx_svf_reso_moddep1", 0.3f);
    }
    Wiring w;
    ZuRackFx_SvfEngine engine (model);
    w.attach (engine);
    for (auto _ : state)
        w.runSecond (engine, state.range (0) != 0);
    report (state);
}

void BM_Fx_Formant_OneSecond (benchmark::State& state)
{
    FxFormantData model;
    startModel (model);
    for (auto [id, v] : { std::pair { "fx_formant_vowel", 0.3f }, { "fx_formant_dw", 0.8f }, { "fx_formant_smth", 0.5f },
                          { "fx_formant_gain", 0.2f }, { "fx_formant_char", 1.0f } })
        model.isContain (id, v);
    if (state.range (0) != 0)
    {
        model.isContain ("fx_formant_vowel_modsrc1", 8.0f);
        model.isContain ("fx_formant_vowel_moddep1", 1.0f);
    }
    Wiring w;
    ZuRackFx_FormantEngine engine (model);
    w.attach (engine);
    for (auto _ : state)
        w.runSecond (engine, state.range (0) != 0);
    report (state);
}

void BM_Fx_3BandEQ_OneSecond (benchmark::State& state)
{
    EqData model;
    startModel (model);
    for (auto [id, v] : { std::pair { "fx_eq3_logain", 0.4f }, { "fx_eq3_midgain", -0.3f }, { "fx_eq3_higain", 0.5f },
                          { "fx_eq3_hp", 0.2f }, { "fx_eq3_lp", 0.8f } })
        model.isContain (id, v);
    if (state.range (0) != 0)
    {
        model.isContain ("fx_eq3_midfreq_modsrc1", 8.0f);
        model.isContain ("fx_eq3_midfreq_moddep1", 1.0f);
    }
    Wiring w;
    Zu3BandEQ engine (model);
    w.attach (engine);
    std::vector<double> curve (256);
    for (auto _ : state)
    {
        w.runSecond (engine, state.range (0) != 0);
        model.getMagList (curve);
    }
    report (state);
}
} // namespace

BENCHMARK (BM_Fx_Svf_OneSecond)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Fx_Formant_OneSecond)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_Fx_3BandEQ_OneSecond)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

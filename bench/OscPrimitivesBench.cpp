#include "model/OscData.h"
#include "model/SynthGlobalData.h"
#include "synth/PolyBlep2.h"
#include "synth/PolyBlepSawPulse.h"
#include "synth/Vantor_Synth_NoiseGen.h"
#include "synth/ZuOscPhasor.h"

#include <benchmark/benchmark.h>
#include <cmath>

// Oscillator primitives at 48 kHz in 256-sample blocks; "time_per_sample" is the CPU time per
// sample frame of one oscillator (all its lanes together for the unison cases).

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

void reportPerSample (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["time_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Blocks
{
    Blocks()
    {
        phase = juce::dsp::AudioBlock<float> (phaseMem, 8, blockSize);
        shared = juce::dsp::AudioBlock<float> (sharedMem, 8, blockSize);
        lfo = juce::dsp::AudioBlock<float> (lfoMem, 1, blockSize);
        modA = juce::dsp::AudioBlock<float> (modAMem, 16, blockSize);
        modB = juce::dsp::AudioBlock<float> (modBMem, 1, 7);
        out = juce::dsp::AudioBlock<float> (outMem, 4, blockSize);
        for (auto* b : { &phase, &shared, &lfo, &modA, &modB, &out })
            b->clear();
        for (int i = 0; i < blockSize; ++i)
            lfo.setSample (0, i, std::sin (0.01f * (float) i));
    }

    juce::HeapBlock<char> phaseMem, sharedMem, lfoMem, modAMem, modBMem, outMem;
    juce::dsp::AudioBlock<float> phase, shared, lfo, modA, modB, out;
};

/** The phasor's block generator (increments, drift, vibrato, phases) for 1 or 7 lanes; with a
    third argument of 1 the tune moves every block, so lane 0's pitch is worked out per sample. */
void BM_ZuOscPhasor_processBlock (benchmark::State& state)
{
    const int lanes = (int) state.range (0);
    const bool withVibrato = state.range (1) != 0;
    const bool tuneMoving = state.range (2) != 0;
    float tune = 1.0f;
    Blocks b;
    OscData osc;
    SynthGlobalData g;
    g.synth_vib_osc1dep.value = withVibrato ? 0.5f : 0.0f;
    osc.oscUnits[0].synth_oscN_unison = lanes - 1;
    ZuOscPhasor phasor;
    phasor.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    g.oscmode = 1;
    phasor.startNote (osc, g, 60.0f, -1.0f, 1.0f, 1.0, 0);
    ZuOscPhasor::LaneArray phases {}, incs {};

    for (auto _ : state)
    {
        if (tuneMoving)
            osc.oscUnits[0].synth_oscN_tune.value = (tune = -tune);
        phasor.processBlock (b.phase, b.modA, b.modB, b.shared, b.lfo, phases, incs, osc, g, 0.0f,
                             lanes, 0, blockSize, 0, false, false, false);
        benchmark::DoNotOptimize (b.phase.getChannelPointer (0));
    }

    reportPerSample (state);
}
BENCHMARK (BM_ZuOscPhasor_processBlock)->Args ({ 1, 0, 0 })->Args ({ 1, 1, 0 })->Args ({ 7, 0, 0 })->Args ({ 7, 1, 0 })
                                         ->Args ({ 1, 0, 1 })->Args ({ 7, 1, 1 });

/** Saw/pulse blend, one call per sample, with and without hard sync. */
void BM_PolyBlepSawPulse (benchmark::State& state)
{
    const bool synced = state.range (0) != 0;
    PolyBlepSawPulse osc;
    float* out = new float[blockSize];
    float phase = 0.0f, slave = 0.0f, master = 0.0f;
    const float inc = 261.6f / (float) sampleRate, masterInc = 0.7f * inc;

    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            if (synced)
            {
                master += masterInc;
                master -= std::floor (master);
                osc.processSample2 (slave, inc, master, masterInc, 0.3f, 0.5f, out + i);
            }
            else
            {
                phase += inc;
                phase -= std::floor (phase);
                osc.processSample (phase, inc, 0.3f, 0.5f, out + i);
            }
        }
        benchmark::DoNotOptimize (out);
    }

    delete[] out;
    reportPerSample (state);
}
BENCHMARK (BM_PolyBlepSawPulse)->Arg (0)->Arg (1);

/** Triangle, four samples per SSE step. */
void BM_PolyBlep2_triSSE (benchmark::State& state)
{
    PolyBlep2 blep;
    alignas (16) float out[blockSize];
    alignas (16) float phases[blockSize];
    const float inc = 130.8f / (float) sampleRate;
    for (int i = 0; i < blockSize; ++i)
        phases[i] = std::fmod ((float) i * inc, 1.0f);

    const auto incs = _mm_set1_ps (inc), inv = _mm_set1_ps (1.0f / inc);

    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; i += 4)
            _mm_store_ps (out + i, blep.triSSE (_mm_load_ps (phases + i), incs, inv));
        benchmark::DoNotOptimize (out);
    }

    reportPerSample (state);
}
BENCHMARK (BM_PolyBlep2_triSSE);

/** Noise at full level, centre pan, stereo. */
void BM_Vantor_Synth_NoiseGen (benchmark::State& state)
{
    Blocks b;
    SynthGlobalData g;
    g.synth_mixer_noise.value = 1.0f;
    Vantor_Synth_NoiseGen noise;
    noise.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    auto pair = b.out.getSubsetChannelBlock (0, 2);
    juce::HeapBlock<char> workMem;
    juce::dsp::AudioBlock<float> work (workMem, 4, blockSize);

    for (auto _ : state)
    {
        noise.processBlk (pair, b.modA, b.modB, work, g, 0, blockSize);
        benchmark::DoNotOptimize (pair.getChannelPointer (0));
    }

    reportPerSample (state);
}
BENCHMARK (BM_Vantor_Synth_NoiseGen);
} // namespace

// The single-lane phase accumulator over a 256-sample block of increments below Nyquist
// (the subtractive wrap) and with one of a whole cycle among them (the truncating wrap).
static void BM_ZuOscPhasor_accumulateSingle (benchmark::State& state)
{
    std::vector<float> incs (256), out (256);
    for (size_t i = 0; i < incs.size(); ++i)
        incs[i] = 0.01f + 0.002f * (float) (i % 7);
    if (state.range (0) != 0)
        incs[100] = 1.25f;

    float phase = 0.0f;
    for (auto _ : state)
    {
        ZuOscPhasor::accumulateSingle (out.data(), incs.data(), phase, (int) incs.size());
        benchmark::DoNotOptimize (out.data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * (int64_t) incs.size());
}
BENCHMARK (BM_ZuOscPhasor_accumulateSingle)->Arg (0)->Arg (1);

// The three single-lane phases of OSC1, OSC2 and the sub over a 256-sample block: one after
// the other (0) or side by side in one register (1).
static void BM_ZuOscPhasor_threeLanes (benchmark::State& state)
{
    std::vector<float> incs[3], out[3];
    float phase[3] {};
    for (int k = 0; k < 3; ++k)
    {
        incs[k].resize (256);
        out[k].resize (256);
        for (size_t i = 0; i < 256; ++i)
            incs[k][i] = 0.01f + 0.002f * (float) ((i + (size_t) k) % 7);
    }

    for (auto _ : state)
    {
        if (state.range (0) == 0)
        {
            for (int k = 0; k < 3; ++k)
                ZuOscPhasor::accumulateSingle (out[k].data(), incs[k].data(), phase[k], 256);
        }
        else
        {
            const ZuOscPhasor::PhaseLane lanes[3] { { out[0].data(), incs[0].data(), &phase[0], 256 },
                                                    { out[1].data(), incs[1].data(), &phase[1], 256 },
                                                    { out[2].data(), incs[2].data(), &phase[2], 256 } };
            ZuOscPhasor::accumulateLanes (lanes, 3);
        }
        benchmark::DoNotOptimize (out[2].data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * 256);
}
BENCHMARK (BM_ZuOscPhasor_threeLanes)->Arg (0)->Arg (1);

// The phases of sixteen voices in the PD section: PD 1's lane at four times the rate (1024
// samples) and the sub's at the host rate (256), each lane alone (0) or all handed to the
// side-by-side helper at once (1).
static void BM_ZuOscPhasor_sixteenPdVoices (benchmark::State& state)
{
    constexpr int voices = 16;
    std::vector<std::vector<float>> incs, out;
    std::vector<float> phase (2 * voices, 0.0f);
    std::vector<ZuOscPhasor::PhaseLane> lanes;
    for (int k = 0; k < 2 * voices; ++k)
    {
        const size_t n = k % 2 == 0 ? 1024 : 256;
        incs.emplace_back (n);
        out.emplace_back (n);
        for (size_t i = 0; i < n; ++i)
            incs.back()[i] = (0.002f + 0.0005f * (float) k) * (1.0f + 0.01f * (float) (i % 5));
    }
    for (int k = 0; k < 2 * voices; ++k)
        lanes.push_back ({ out[(size_t) k].data(), incs[(size_t) k].data(), &phase[(size_t) k], (int) incs[(size_t) k].size() });

    for (auto _ : state)
    {
        if (state.range (0) == 0)
        {
            for (auto& l : lanes)
                ZuOscPhasor::accumulateSingle (l.phaseOut, l.incs, *l.phase, l.numSamples);
        }
        else
        {
            ZuOscPhasor::accumulateLanes (lanes.data(), (int) lanes.size());
        }
        benchmark::DoNotOptimize (out.back().data());
    }
    state.SetItemsProcessed ((int64_t) state.iterations() * voices * (1024 + 256));
}
BENCHMARK (BM_ZuOscPhasor_sixteenPdVoices)->Arg (0)->Arg (1);

/*
 * Times a complete filter handler playing one held note, then the cutoff smoother on its own in
 * its single and its multi-lane form. The handler is set up through named parameters, prepared,
 * reset and given a note before timing starts, and its state then runs on through all iterations.
 * The smoother cases restore their input from an untouched copy on each pass, because smoothing
 * overwrites it, while the smoother states carry over. Both forms get the same input and
 * coefficient, so their times differ by the arrangement of the work.
 */
#include "model/FilterData.h"
#include "model/SynthGlobalData.h"
#include "synth/Vantor_Synth_FilterHandler.h"

#include <benchmark/benchmark.h>
#include <array>
#include <cmath>
#include <vector>

// One voice's dual filter over one second at 48 kHz in 256-sample blocks, both filters 24 dB
// low-pass with resonance; argument 0 serial, 1 parallel; argument 1 a still or a moving
// (envelope-swept) cutoff. "cpu_per_voice_second" is the CPU time per second of audio.

namespace
{
void BM_FilterHandler_OneSecond (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numBlocks = (int) rate / blockSize;

    FilterData filterData;
    SynthGlobalData globalData;
    filterData.createParamMap();
    // Both filters get identical settings, so the route argument changes how they are connected
    // and nothing else.
    for (auto prefix : { "synth_filter1_", "synth_filter2_" })
    {
        const juce::String p (prefix);
        filterData.setParamVal (p + "type", 1.0f);
        filterData.setParamVal (p + "pole", 2.0f);
        filterData.setParamVal (p + "cf", 0.5f);
        filterData.setParamVal (p + "reso", 0.6f);
        // The argument switches the envelope depth, not the envelope: the ramp is still written
        // when the depth is zero, so still and moving cases carry the same overhead.
        filterData.setParamVal (p + "modenv", state.range (1) != 0 ? 0.5f : 0.0f);
    }
    filterData.setParamVal ("synth_filter_route", (float) state.range (0));

    Vantor_Synth_FilterHandler handler (filterData, globalData, 0);
    handler.prepare ({ rate, (juce::uint32) blockSize, 2 });
    handler.reset();
    // The note starts once, outside the loop. Later iterations continue it, so its start isn't
    // part of the measured time.
    handler.startNote (globalData, 60, 1.0f);

    juce::HeapBlock<char> sourceMem, workMem, envMem, modMem, rowMem;
    juce::dsp::AudioBlock<float> sources (sourceMem, 8, blockSize), work (workMem, 4, blockSize),
        envelopes (envMem, 4, blockSize), mod (modMem, 16, blockSize), row (rowMem, 1, 7);
    juce::Random random (7);
    for (size_t c = 0; c < 8; ++c)
        for (int i = 0; i < blockSize; ++i)
            sources.setSample ((int) c, i, random.nextFloat() * 2.0f - 1.0f);
    // With the modulation inputs at zero, the envelope ramp is the only signal here that changes
    // over time to move the cutoff.
    mod.clear();
    row.clear();

    for (auto _ : state)
        for (int b = 0; b < numBlocks; ++b)
        {
            // The ramp climbs from 0 towards 1 over 24000 samples, half a second, then falls back
            // to 0. It runs on across blocks: block 93 starts at sample 23808, so the fall comes
            // at its sample 192.
            for (int i = 0; i < blockSize; ++i)
                envelopes.setSample (0, i, (float) ((b * blockSize + i) % 24000) / 24000.0f);
            work.clear();
            handler.process (sources, work, envelopes, mod, row, 60, 0, blockSize);
            benchmark::DoNotOptimize (work.getChannelPointer (0));
        }

    // One iteration renders one second, so CPU seconds per iteration is CPU per voice-second.
    state.counters["cpu_per_voice_second"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate
                                                                          | benchmark::Counter::kInvert);
}

// The cutoff smoothers of four voices over one 256-sample block at twice 48 kHz (512 values
// each, moving): argument 0 one smoother after another, 1 the four in the lanes of one register.
void BM_CutoffSmoother_FourVoices (benchmark::State& state)
{
    constexpr int length = 512;
    // A one-pole gain of the form t / (1 + t): t is about 0.0216, so g is about 0.0211, and for
    // positive t it stays between 0 and 1.
    const float g = (float) (std::tan (1036.7256 / 48000.0) / (1.0 + std::tan (1036.7256 / 48000.0)));
    std::array<std::vector<float>, 4> input, x;
    std::array<float, 4> states {}, coefs { g, g, g, g };
    std::array<float*, 4> xs {}, ss {};
    std::array<int, 4> lengths { length, length, length, length };

    for (size_t k = 0; k < 4; ++k)
    {
        // Each voice is shifted by 100 samples, or 1 radian, so the lanes hold different values,
        // all between 0.2 and 0.8.
        for (int i = 0; i < length; ++i)
            input[k].push_back (0.5f + 0.3f * std::sin (0.01f * (float) (i + 100 * (int) k)));
        x[k] = input[k];
        // Taken after the assignment, which may reallocate. The copies in the loop keep the size,
        // so the pointers stay valid.
        xs[k] = x[k].data();
        ss[k] = &states[k];
    }

    for (auto _ : state)
    {
        // Both variants pay for this copy, so it adds equally to their times.
        for (size_t k = 0; k < 4; ++k)
            std::copy (input[k].begin(), input[k].end(), x[k].begin());

        if (state.range (0) == 0)
            for (size_t k = 0; k < 4; ++k)
                Vantor_Synth_FilterEngine::smoothCutoff (xs[k], length, states[k], g);
        else
            Vantor_Synth_FilterEngine::smoothCutoffLanes (xs.data(), lengths.data(), ss.data(), coefs.data(), 4);

        benchmark::DoNotOptimize (x[0].data());
        benchmark::DoNotOptimize (states.data());
    }
}
} // namespace

// The unit changes how the time columns are shown; the counter is still worked out in seconds.
BENCHMARK (BM_FilterHandler_OneSecond)->Args ({ 0, 0 })->Args ({ 0, 1 })->Args ({ 1, 0 })->Args ({ 1, 1 })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CutoffSmoother_FourVoices)->Arg (0)->Arg (1);

namespace
{
// Eight voices' smoothers as above: argument 0 two passes of four lanes, 1 one pass of eight.
void BM_CutoffSmoother_EightVoices (benchmark::State& state)
{
    constexpr int length = 512;
    const float g = (float) (std::tan (1036.7256 / 48000.0) / (1.0 + std::tan (1036.7256 / 48000.0)));
    std::array<std::vector<float>, 8> input, x;
    std::array<float, 8> states {}, coefs {};
    std::array<float*, 8> xs {}, ss {};
    std::array<int, 8> lengths {};

    // Same signal as in the four-voice case, with the shift carried on to voice 7. All lanes share
    // one length and one coefficient.
    for (size_t k = 0; k < 8; ++k)
    {
        for (int i = 0; i < length; ++i)
            input[k].push_back (0.5f + 0.3f * std::sin (0.01f * (float) (i + 100 * (int) k)));
        x[k] = input[k];
        xs[k] = x[k].data();
        ss[k] = &states[k];
        coefs[k] = g;
        lengths[k] = length;
    }

    for (auto _ : state)
    {
        for (size_t k = 0; k < 8; ++k)
            std::copy (input[k].begin(), input[k].end(), x[k].begin());

        if (state.range (0) == 0)
        {
            Vantor_Synth_FilterEngine::smoothCutoffLanes (xs.data(), lengths.data(), ss.data(), coefs.data(), 4);
            // All four arrays must move on by the same 4, so that voices 4 to 7 meet their own
            // lengths, states and coefficients.
            Vantor_Synth_FilterEngine::smoothCutoffLanes (xs.data() + 4, lengths.data() + 4, ss.data() + 4, coefs.data() + 4, 4);
        }
        else
        {
            Vantor_Synth_FilterEngine::smoothCutoffLanes (xs.data(), lengths.data(), ss.data(), coefs.data(), 8);
        }

        benchmark::DoNotOptimize (x[0].data());
        benchmark::DoNotOptimize (states.data());
    }
}
} // namespace

// Either argument smooths 8 x 512 = 4096 values per iteration, so the two times compare directly.
BENCHMARK (BM_CutoffSmoother_EightVoices)->Arg (0)->Arg (1);

#include "plugin/PluginProcessor.h"
#include "synth/VantorSynthesiser.h"
#include "synth/VantorVoice.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

// The whole synthesiser render (shared units, held voices, effect rack, master section) for
// 10 s at 48 kHz in 256-sample blocks. "cpu_per_voice_second" is the CPU time one voice costs
// per second of audio, overheads included. "Panned" puts oscillator 1 left of the centre, so
// every voice's left and right channels differ; "Pd" switches the Init patch to the PD section
// (PD 1 alone sounds).

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int seconds = 10;
constexpr int numBlocks = (int) (seconds * rate) / blockSize;

/** Holds numVoices notes for 10 s of the patch `setUp` leaves; `check` runs after each round
    and returns an error text when the round did not render what the case means to measure. */
template <typename SetUp, typename Check>
void renderHeld (benchmark::State& state, int numVoices, SetUp&& setUp, Check&& check)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<VantorAudioProcessor>();
    processor->prepareToPlay (rate, blockSize);

    auto& synth = processor->synth;
    synth.voiceCount = 20;                  // synth_voicenumb 14: sixteen sounding voices
    synth.setVoiceMode (0);
    processor->envData.envelopes[0].sus = 0.8f;
    setUp (*processor);

    juce::AudioBuffer<float> out (2, blockSize);
    juce::MidiBuffer notes, none;
    for (int i = 0; i < numVoices; ++i)
        notes.addEvent (juce::MidiMessage::noteOn (1, 48 + i, 0.8f), 0);

    for (auto _ : state)
    {
        synth.allNotesOff (0, false);      // frees every voice at once for the next round
        synth.reset();
        out.clear();
        synth.renderNextBlock (out, notes, 0, blockSize);

        for (int b = 1; b < numBlocks; ++b)
        {
            out.clear();
            synth.renderNextBlock (out, none, 0, blockSize);
            benchmark::DoNotOptimize (out.getReadPointer (0));
        }

        if (synth.getActiveVoiceNumber() != numVoices)
            state.SkipWithError ("not every voice sounded");
        else if (const char* error = check (*processor))
            state.SkipWithError (error);
    }

    state.counters["cpu_per_voice_second"] =
        benchmark::Counter ((double) state.iterations() * numVoices * seconds,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_VantorSynthesiser_16Held10s (benchmark::State& state)
{
    renderHeld (state, 16, [] (VantorAudioProcessor&) {}, [] (VantorAudioProcessor&) -> const char* { return nullptr; });
}

void BM_VantorSynthesiser_16HeldPd10s (benchmark::State& state)
{
    renderHeld (state, 16, [] (VantorAudioProcessor& p) { p.synthGlobalData.oscmode = 3; },
                [] (VantorAudioProcessor&) -> const char* { return nullptr; });
}

void BM_VantorSynthesiser_16Held10sPanned (benchmark::State& state)
{
    renderHeld (state, 16, [] (VantorAudioProcessor& p) { p.synthGlobalData.synth_mixer_oscpan[0].value = 0.2f; },
                [] (VantorAudioProcessor&) -> const char* { return nullptr; });
}

// The Init patch with filter 1's cutoff at 0.5, swept upwards by LFO 1 (rate 0.5, depth 0.5), so that every
// voice's cutoff moves in every block. Argument: the number of held voices.
void BM_VantorSynthesiser_MovingCutoffHeld10s (benchmark::State& state)
{
    const auto setUp = [] (VantorAudioProcessor& p)
    {
        p.lfoData.setParamVal ("lfo1_rate", 0.5f);
        p.filterData.setParamVal ("synth_filter1_cf", 0.5f);          // room for the sweep below the top
        p.filterData.setParamVal ("synth_filter1_cf_modsrc1", 8.0f);   // LFO 1
        p.filterData.setParamVal ("synth_filter1_cf_moddep1", 0.5f);
    };

    const auto check = [] (VantorAudioProcessor& p) -> const char*
    {
        // The last block's cutoff must still be moving, as the case means it to.
        auto& voice = *static_cast<VantorVoice*> (p.synth.getVoice (0));
        const auto range = juce::FloatVectorOperations::findMinAndMax (voice.filterHandler.getEngine (0).getCutoffSignal(), blockSize);
        return range.getLength() > 1.0e-4f ? nullptr : "the cutoff did not move";
    };

    renderHeld (state, (int) state.range (0), setUp, check);
}
} // namespace

BENCHMARK (BM_VantorSynthesiser_16Held10s)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VantorSynthesiser_16HeldPd10s)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VantorSynthesiser_16Held10sPanned)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VantorSynthesiser_MovingCutoffHeld10s)->Arg (8)->Arg (16)->Unit (benchmark::kMillisecond);

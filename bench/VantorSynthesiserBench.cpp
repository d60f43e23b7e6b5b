#include "plugin/PluginProcessor.h"
#include "synth/VantorSynthesiser.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

// The whole synthesiser render (shared units, sixteen held voices, effect rack, master
// section) for 10 s at 48 kHz in 256-sample blocks, in the Init patch and in the Init patch
// switched to the PD section (PD 1 alone sounds). "cpu_per_voice_second" is the CPU time one
// voice costs per second of audio, overheads included.

namespace
{
void renderSixteenHeld (benchmark::State& state, int oscSection)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numVoices = 16;
    constexpr int seconds = 10;
    constexpr int numBlocks = (int) (seconds * rate) / blockSize;

    juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<VantorAudioProcessor>();
    processor->prepareToPlay (rate, blockSize);

    auto& synth = processor->synth;
    synth.voiceCount = 20;                  // synth_voicenumb 14: sixteen sounding voices
    synth.setVoiceMode (0);
    processor->envData.envelopes[0].sus = 0.8f;
    processor->synthGlobalData.oscmode = oscSection;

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
    }

    state.counters["cpu_per_voice_second"] =
        benchmark::Counter ((double) state.iterations() * numVoices * seconds,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_VantorSynthesiser_16Held10s (benchmark::State& state)      { renderSixteenHeld (state, 0); }
void BM_VantorSynthesiser_16HeldPd10s (benchmark::State& state)    { renderSixteenHeld (state, 3); }
}

BENCHMARK (BM_VantorSynthesiser_16Held10s)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VantorSynthesiser_16HeldPd10s)->Unit (benchmark::kMillisecond);

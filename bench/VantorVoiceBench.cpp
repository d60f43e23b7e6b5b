/*
 * Times the voices' own render calls, without the synthesiser's renderNextBlock around them. The
 * voices come from the processor's synth and are given zeroed modulation blocks, then each
 * benchmark iteration starts their notes and renders the full length into one shared buffer.
 */
#include "plugin/PluginProcessor.h"
#include "synth/VantorSound.h"
#include "synth/VantorSynthesiser.h"
#include "synth/VantorVoice.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

// Sixteen held voices render 10 s at 48 kHz in 256-sample blocks. The "cpu_per_voice_second"
// counter is the CPU time one voice costs per second of audio it renders.

namespace
{
void BM_VantorVoice_16Held10s (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int numVoices = 16;
    constexpr int seconds = 10;
    // 480000 samples / 256 gives exactly 1875 blocks, so no remainder is dropped.
    constexpr int numBlocks = (int) (seconds * rate) / blockSize;

    juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<VantorAudioProcessor>();
    juce::SynthesiserSound::Ptr sound = new VantorSound();

    // The heap blocks own the samples that the two audio blocks only point to, so they must stay
    // alive while the voices render. Fresh memory is not zeroed, hence the clears.
    juce::HeapBlock<char> globalMemory, rowMemory;
    juce::dsp::AudioBlock<float> globalMod (globalMemory, 11, blockSize);
    juce::dsp::AudioBlock<float> row (rowMemory, 1, 7);
    globalMod.clear();
    row.clear();

    auto& amp = processor->envData.envelopes[0];
    amp.atk = 0.1f;
    amp.sus = 0.8f;

    std::vector<VantorVoice*> voices;
    for (int i = 0; i < numVoices; ++i)
    {
        auto* v = dynamic_cast<VantorVoice*> (processor->synth.getVoice (i));
        v->prepare ({ rate, (juce::uint32) blockSize, 2 });
        v->setSharedBlocks (globalMod, row);
        voices.push_back (v);
    }

    juce::AudioBuffer<float> out (2, blockSize);

    for (auto _ : state)
    {
        for (int i = 0; i < numVoices; ++i)
            voices[(size_t) i]->startNote (48 + i, 0.8f, sound.get(), 8192);

        for (int b = 0; b < numBlocks; ++b)
        {
            // Voices add into the buffer, so without this the blocks would pile up.
            out.clear();
            for (auto* v : voices)
                v->renderNextBlock (out, 0, blockSize);
            benchmark::DoNotOptimize (out.getReadPointer (0));
        }
    }

    // Rate plus invert gives CPU time divided by voice-seconds: 1.6 s for one iteration's 160
    // gives 0.01.
    state.counters["cpu_per_voice_second"] = benchmark::Counter ((double) state.iterations() * numVoices * seconds,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BM_VantorVoice_16Held10s)->Unit (benchmark::kMillisecond);

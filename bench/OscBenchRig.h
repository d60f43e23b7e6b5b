#pragma once

#include "dsp/ZuSsePhasor.h"
#include "model/OscData.h"
#include "model/SynthGlobalData.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

/** What every oscillator-section benchmark shares: one voice at 48 kHz in 256-sample blocks,
    the blocks the voice hands its engines, and the per-voice load counter. */
namespace oscbench
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

inline juce::dsp::ProcessSpec voiceSpec() { return { rate, (juce::uint32) blockSize, 2 }; }

/** A cleared, 16-byte aligned block owned by mem. */
inline juce::dsp::AudioBlock<float> makeBlock (juce::HeapBlock<char>& mem, size_t channels, size_t samples = blockSize)
{
    juce::dsp::AudioBlock<float> b (mem, channels, samples, 16);
    b.clear();
    return b;
}

/** The voice's blocks: three output pairs, phase (8), scratch and width (1 each),
    modulation A (16) and B (1 x 7), shared (8), LFO (1), and the level and pan pairs,
    with the vibrato phasor prepared. */
struct VoiceBlocks
{
    VoiceBlocks()
    {
        out = makeBlock (outMem, 6);
        phase = makeBlock (phaseMem, 8);
        scratch = makeBlock (scratchMem, 1);
        width = makeBlock (widthMem, 1);
        modA = makeBlock (modAMem, 16);
        modB = makeBlock (modBMem, 1, 7);
        shared = makeBlock (sharedMem, 8);
        lfo = makeBlock (lfoMem, 1);
        level = makeBlock (levelMem, 2);
        pan = makeBlock (panMem, 2);
        vibrato.prepare (voiceSpec());
    }

    juce::dsp::AudioBlock<float> pair (int k) { return out.getSubsetChannelBlock ((size_t) (2 * k), 2); }

    OscData osc;
    SynthGlobalData g;
    ZuSsePhasor<float> vibrato;
    juce::HeapBlock<char> outMem, phaseMem, scratchMem, widthMem, modAMem, modBMem, sharedMem, lfoMem, levelMem, panMem;
    juce::dsp::AudioBlock<float> out, phase, scratch, width, modA, modB, shared, lfo, level, pan;
};

/** Readies an engine the way the voice does: prepared, then handed the level and pan pairs. */
template <typename Engine, typename Blocks>
void prepareEngine (Engine& engine, Blocks& blocks, const juce::dsp::ProcessSpec& spec = voiceSpec())
{
    engine.prepare (spec);
    engine.setScratchBlocks (blocks.level, blocks.pan);
}

/** Samples processed, and "voice_cpu_percent": the share of one core the section costs per
    voice in real time. */
inline void reportVoiceLoad (benchmark::State& state)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
    // CPU seconds per audio second, as a percentage of one core.
    state.counters["voice_cpu_percent"] = benchmark::Counter ((double) blockSize / rate / 100.0,
                                                               benchmark::Counter::kIsIterationInvariantRate
                                                                   | benchmark::Counter::kInvert);
}
} // namespace oscbench

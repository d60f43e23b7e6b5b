#pragma once
// Automation from two host threads at once while the instance plays: each thread walks over
// every parameter again and again, setting random normalised values, until the calling
// thread has rendered its blocks. A change takes the path the VST2 client gives a host's
// setParameter: skipped when the parameter already holds the value, otherwise
// setValueNotifyingHost.
#include "plugin/PluginProcessor.h"

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>

namespace param_thread_stress
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int heldNotes[] = { 48, 55, 60, 64 };

/** Prepares the processor for the run and holds a few notes with a first block. */
inline void prepare (VantorAudioProcessor& p, juce::AudioBuffer<float>& buffer)
{
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
    buffer.setSize (2, blockSize);
    buffer.clear();

    juce::MidiBuffer midi;
    for (int key : heldNotes)
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
    p.processBlock (buffer, midi);
}

/** Renders blocks on the calling thread while two threads set parameters: `numBlocks` of them,
    and more if needed until each thread has gone over every parameter `minSweeps` times.
    The blocks start once both threads run. `afterBlock (buffer)` sees every rendered block.
    Returns the number of values set. */
template <typename AfterBlock>
std::int64_t run (VantorAudioProcessor& p, juce::AudioBuffer<float>& buffer, int numBlocks, int minSweeps,
                  std::uint32_t seed, AfterBlock&& afterBlock)
{
    const auto& params = p.getParameters();
    std::atomic<bool> blocksDone { false };
    std::atomic<int> running { 0 }, threadsSwept { 0 };
    std::atomic<std::int64_t> sets { 0 };

    auto automate = [&] (std::uint32_t threadSeed)
    {
        std::mt19937 rng (threadSeed);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        std::int64_t made = 0;
        ++running;

        for (int sweep = 1; ! blocksDone.load (std::memory_order_relaxed); ++sweep)
        {
            for (auto* param : params)
            {
                if (blocksDone.load (std::memory_order_relaxed))
                    break;

                const float v = value (rng);
                if (param->getValue() == v)
                    continue;
                param->setValueNotifyingHost (v);
                ++made;
            }
            if (sweep == minSweeps)
                ++threadsSwept;
        }
        sets.fetch_add (made);
    };

    std::thread first (automate, seed), second (automate, seed + 1);
    while (running.load() < 2)
        std::this_thread::yield();

    juce::MidiBuffer noMidi;
    for (int b = 0; b < numBlocks || threadsSwept.load() < (minSweeps > 0 ? 2 : 0); ++b)
    {
        buffer.clear();
        p.processBlock (buffer, noMidi);
        afterBlock (static_cast<const juce::AudioBuffer<float>&> (buffer));
    }

    blocksDone = true;
    first.join();
    second.join();
    return sets.load();
}
} // namespace param_thread_stress

// Shared by the editor tests that run audio beside the message thread.
#pragma once

#include "plugin/PluginProcessor.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

/** Runs a prepared processor on a thread of its own, as a host's audio thread does: before
    each block `fill` gives the block's input and MIDI (the buffer arrives cleared), after it
    every output sample is checked to be finite. Runs until stopped or destroyed, or for at
    most 30 s. */
class HostAudioThread
{
public:
    using Fill = std::function<void (int block, juce::AudioBuffer<float>&, juce::MidiBuffer&)>;

    HostAudioThread (VantorAudioProcessor& p, int blockSize, std::chrono::microseconds pauseBetweenBlocks, Fill fillBlock)
        : processor (p), numSamples (blockSize), pause (pauseBetweenBlocks), fill (std::move (fillBlock))
    {
        thread = std::thread ([this] { run(); });
    }

    ~HostAudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    int blocks() const { return done.load(); }
    bool allFinite() const { return finite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        const auto end = juce::Time::getMillisecondCounter() + 30000;
        for (int b = 0; running && juce::Time::getMillisecondCounter() < end; ++b)
        {
            juce::MidiBuffer midi;
            buffer.clear();
            fill (b, buffer, midi);
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < numSamples; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;
            ++done;
            std::this_thread::sleep_for (pause);   // a device's pace between blocks
        }
    }

    VantorAudioProcessor& processor;
    const int numSamples;
    const std::chrono::microseconds pause;
    const Fill fill;
    std::atomic<bool> running { true }, finite { true };
    std::atomic<int> done { 0 };
    std::thread thread;
};

#pragma once
// Plays notes through the processor on a thread of its own, as a host's audio thread does, while
// a display test drives the editor on the message thread.
#include "plugin/PluginProcessor.h"

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <thread>

class RenderThread
{
public:
    /** Starts rendering 256-sample blocks at once; the first block holds note-ons of `notes`.
        The processor must already be prepared. */
    RenderThread (VantorAudioProcessor& p, std::initializer_list<int> notes) : processor (p)
    {
        juce::MidiBuffer first;
        for (int note : notes)
            first.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

        thread = std::thread ([this, first]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi (first);
            while (! stop)
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
                midi.clear();
                blocks.fetch_add (1);
                // About real time: the displays see the engine move between their polls.
                std::this_thread::sleep_for (std::chrono::milliseconds (4));
            }
        });
    }

    ~RenderThread()
    {
        stop = true;
        thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    VantorAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread thread;
};

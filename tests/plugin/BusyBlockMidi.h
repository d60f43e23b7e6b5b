#pragma once
// MIDI for the busy blocks of the real-time and allocation tests: the mix of messages a
// player and a controller surface send at once.
#include <juce_audio_basics/juce_audio_basics.h>

/** Replaces the contents of `midi` with twelve random notes, controllers, wheel, pressure and
    pedal moves at random positions in a block of `numSamples` samples; the same `random`
    state gives the same block. */
inline void fillBusyBlockMidi (juce::MidiBuffer& midi, juce::Random& random, int numSamples)
{
    midi.clear();
    for (int e = 0; numSamples > 0 && e < 12; ++e)
    {
        const int pos = random.nextInt (numSamples);
        const int key = 36 + random.nextInt (48);
        switch (random.nextInt (8))
        {
            case 0: case 1: midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) (1 + random.nextInt (127))), pos); break;
            case 2: case 3: midi.addEvent (juce::MidiMessage::noteOff (1, key), pos); break;
            case 4: midi.addEvent (juce::MidiMessage::controllerEvent (1, random.nextInt (128), random.nextInt (128)), pos); break;
            case 5: midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), pos); break;
            case 6: midi.addEvent (juce::MidiMessage::channelPressureChange (1, random.nextInt (128)), pos); break;
            default: midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, random.nextBool() ? 127 : 0), pos); break;
        }
    }
}

#pragma once

#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;

/** The simple test oscillator that stands in for an oscillator's sound until the real
    sections exist: a sine at the note's pitch (equal temperament, A4 = 440 Hz at note 69),
    moved by master tune, fine tune, pitch bend (with its up and down ranges) and the
    tuning ratio. A legato start keeps the phase running. Audio thread only. */
class Vantor_Synth_TestOsc
{
public:
    void prepare (double sampleRate) noexcept;
    /** Restarts the phase at 0 on `note` (MIDI note number, fractional allowed). */
    void start (float note) noexcept;
    /** Moves to `note` without restarting the phase. */
    void moveTo (float note) noexcept                   { currentNote = note; }

    /** Writes `gain` x sine into both channels of a stereo pair, numSamples samples from
        the pair's start, at the pitch of the current note and the block's pitch settings. */
    void process (juce::dsp::AudioBlock<float>& pair, const SynthGlobalData& globalData, double tuningRatio,
                  float gain, int numSamples) noexcept;

    /** Frequency in Hz of the current note for the given pitch settings. */
    double frequencyFor (const SynthGlobalData& globalData, double tuningRatio) const noexcept;

private:
    double sampleRate = 44100.0;
    double phase = 0.0;             // cycles, 0..1
    float currentNote = 69.0f;
};

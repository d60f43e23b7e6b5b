#pragma once

#include "dsp/ZuSsePhasor.h"
#include "synth/Vantor_Synth_TestOsc.h"

class OscData;
class SynthGlobalData;

/** An oscillator of the "2OSC + SUB" section, and every sub-oscillator.

    Stand-in until the section is built: it sounds the simple test oscillator at the
    level of its mixer channel (synth_mixer_osc of its index) and writes no vibrato. */
class Vantor_Synth_OscEngine2
{
public:
    explicit Vantor_Synth_OscEngine2 (OscData& oscData);

    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Two-channel work blocks of the maximum block size, shared by the voice's engines. */
    void setScratchBlocks (juce::dsp::AudioBlock<float> scratchA, juce::dsp::AudioBlock<float> scratchB) noexcept;

    /** Normal start on `note` (MIDI note number); `index` 0, 1 oscillator, 2 sub. */
    void startNote (SynthGlobalData& globalData, float note, float lastNote, float velocity, double tuningRatio, int index) noexcept;
    /** Legato start: moves to `note` without a restart. */
    void startNoteChange (SynthGlobalData& globalData, float note, float lastNote, float velocity, double tuningRatio, int index) noexcept;

    /** Replaces `outPair` (numSamples from its start) with the oscillator's stereo output. */
    void process (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>& laneBlockA,
                  juce::dsp::AudioBlock<float>& aux8, juce::dsp::AudioBlock<float>& aux9,
                  juce::dsp::AudioBlock<float>& modBlock, juce::dsp::AudioBlock<float>& sourceRow,
                  juce::dsp::AudioBlock<float>& laneBlockB, juce::dsp::AudioBlock<float>& vibratoBlock,
                  ZuSsePhasor<float>& vibratoPhasor, SynthGlobalData& globalData, float glideTime,
                  int startSample, int numSamples, int index, bool synchronised, bool sub) noexcept;

    double tuningRatio = 1.0;       // retuning factor of the phase generator, set by the voice every block

private:
    OscData& oscData;
    Vantor_Synth_TestOsc testOsc;
    juce::dsp::AudioBlock<float> scratchPairA, scratchPairB;
};

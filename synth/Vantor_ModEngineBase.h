#pragma once

#include <juce_dsp/juce_dsp.h>

/** Common shape of the modulation-source engines (LFO, sample-and-hold, step sequencer,
    multi-point envelope, math, macro). The synthesiser owns one shared instance per unit and
    every voice owns its own; both drive them with prepare, note start and stop, and one
    processBlock per sub-block that writes a whole block of the unit's signal.

    Every operation does nothing here; the engines override what they use. Audio thread
    only, apart from construction. */
class Vantor_ModEngineBase : public juce::dsp::ProcessorBase
{
public:
    Vantor_ModEngineBase (int unitIndex, int voiceIndex);
    ~Vantor_ModEngineBase() override = default;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override   { spec = newSpec; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    virtual void initialize() {}
    /** Host play position in quarter notes. */
    virtual void syncToHost (float ppq)                 { juce::ignoreUnused (ppq); }
    /** Host tempo in BPM. */
    virtual void setBpm (float newBpm)                  { bpm = newBpm; }
    /** Note start and release; the argument is not read. */
    virtual void startNote (int)                        {}
    virtual void stopNote (int)                         {}

    /** Macro form: writes every channel of the block. */
    virtual void processBlock (juce::dsp::AudioBlock<float>& block)  { juce::ignoreUnused (block); }
    /** Signal form: writes channel 0 of the block, numSamples samples from its start. */
    virtual void processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples)
    {
        juce::ignoreUnused (block, numSamples);
    }
    /** Sourced form: as the signal form, with the owner's constant-source row and
        modulation block to read from. */
    virtual void processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& sourceRow,
                               juce::dsp::AudioBlock<float>& modBlock, float, bool, int, bool, int numSamples)
    {
        juce::ignoreUnused (out, sourceRow, modBlock, numSamples);
    }

    /** Rate in Hz of a tempo-synced unit: `value` 0..1 picks a note length from 16 bars
        (0) to a sixty-fourth (1); `type` 1 triplet, 2 dotted, other straight. A value
        outside 0..1 gives 1 Hz; a tempo of 0 or below is treated as 10 BPM. */
    static float getSyncedLfoRate (float value, int type, float bpm) noexcept;

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };    // last spec given to prepare
    float bpm = 120.0f;                                 // tempo stored by setBpm, BPM
    const int unitIndex;                                // unit of the data model served
    const int voiceIndex;                               // owning voice, 0 for the synthesiser's
    juce::Random random;                                // random source of the engines that need one
};

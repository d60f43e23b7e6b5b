#pragma once

#include "synth/zuWavetableHandler.h"
#include <juce_dsp/juce_dsp.h>
#include <cmath>

class SynthGlobalData;
class VantorTables;
template <typename T> class ZuSsePhasor;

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
        outside 0..1 (or not a number) gives 1 Hz; a tempo of 0 or below is treated as 10 BPM. */
    static float getSyncedLfoRate (float value, int type, float bpm) noexcept;

    /** Samples a retriggered unit waits before it starts: 10 x d^6 seconds (up to 10 s) for a
        delay amount d in 0..1, rounded; 0 for d up to 0.0001. Out-of-range amounts are clamped. */
    static int retriggerDelaySamples (float amount, double sampleRate) noexcept;

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };    // last spec given to prepare
    float bpm = 120.0f;                                 // tempo stored by setBpm, BPM
    const int unitIndex;                                // unit of the data model served
    const int voiceIndex;                               // owning voice, 0 for the synthesiser's
    juce::Random random;                                // random source of the engines that need one
    juce::SharedResourcePointer<zuWavetableHandler> wavetableHandler;   // waveform shapes for table building

protected:
    /** Linear fade-in after a retriggered note start, applied sample by sample on top of the
        unit's signal; the rest of the block in which the ramp ends is scaled by its end gain 1.
        While no ramp runs the signal passes untouched. */
    struct FadeIn
    {
        /** Arms the ramp for a fade amount f in 0..1: trunc(10 x f^6 x rate) samples from 0 to 1
            (up to 10 s). An amount up to 0.0001, or one too short for a single sample, arms no
            ramp. Out-of-range amounts are clamped. */
        void start (float amount, double sampleRate) noexcept;
        /** Settles a pending ramp at its end value (after a sample-rate change). */
        void settle() noexcept                          { counter = 0; gain = target; }
        /** Multiplies n samples by the ramp; does nothing when no ramp is running. */
        void apply (float* samples, int n) noexcept;

        float gain = 0.0f;      // current gain
        float target = 0.0f;    // gain at the end of the ramp
        float step = 0.0f;      // gain increment per sample
        int counter = 0;        // samples left in the ramp
    };

    /** A 0..1 parameter as the engine may use it, whatever was stored. */
    static float unitRange (float v) noexcept
    {
        return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
    }

    /** Points a clocked unit's phasor at its rate control: with `sync` 0 the 0..1 `rate` runs
        free from 0.01 to 20 Hz along the exp300 curve; above 0 it picks a note length at the
        host tempo (`hostBpm`, taken when it is a number), as getSyncedLfoRate reads it. */
    static void setPhasorRate (ZuSsePhasor<float>& phasor, const VantorTables& tables, float rate, int sync,
                               float hostBpm) noexcept;

    /** The signal form's frame for units that render through a phase scratch of `capacity`
        samples: the first numSamples of the block are cleared when there is no scratch (the
        unit was never prepared), and otherwise handed to `chunk (part, n)` in pieces of at
        most `capacity` samples. */
    template <typename Chunk>
    static void processInChunks (juce::dsp::AudioBlock<float>& block, int numSamples, int capacity, Chunk&& chunk)
    {
        const int total = juce::jmin (numSamples, (int) block.getNumSamples());
        if (total <= 0 || block.getNumChannels() == 0)
            return;

        if (capacity == 0)
        {
            block.getSubBlock (0, (size_t) total).clear();
            return;
        }

        for (int done = 0; done < total; done += capacity)
        {
            const int n = juce::jmin (capacity, total - done);
            auto part = block.getSubBlock ((size_t) done, (size_t) n);
            chunk (part, n);
        }
    }

    /** A switched-off unit writes silence. In the block it goes off in, an instance that
        publishes also zeroes its display entry, so the editor does not hold the last value. */
    static void writeSwitchedOff (juce::dsp::AudioBlock<float>& block, bool& wasOn, bool publish,
                                  SynthGlobalData& globalData, int displayEntry) noexcept;

    /** Whether this instance feeds the editor's displays this block: a unit in mono trigger
        mode (`trigMode` > 0) or a synthesiser in mono or legato mode runs one instance, which
        publishes; otherwise only the instance of the voice allocated last does. */
    bool displayRuleHolds (int trigMode, const SynthGlobalData& globalData) const noexcept;

    /** True when `ppq` is a host position (0 or above) that differs from the one taken last,
        which it then becomes. A host block split into sub-blocks hands the same position to
        each of them; locking to it again would throw the phase back to the block start. */
    bool takeNewHostPosition (float ppq) noexcept;
    /** Makes the next host position count as new. */
    void forgetHostPosition() noexcept                  { lastHostPosition = -1.0f; }

private:
    float lastHostPosition = -1.0f;                     // host position taken last, quarter notes
};

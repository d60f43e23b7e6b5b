#pragma once

#include "dsp/Scurve.h"
#include "synth/Vantor_Synth_FilterEngine.h"

#include <juce_dsp/juce_dsp.h>
#include <array>

class FilterData;
class SynthGlobalData;

/** The voice's dual filter: chooses which of the four stereo sources (oscillators 1-3 and
    noise, or the fourth vector oscillator) feed filter 1 and filter 2 and mixes the result
    into the work block.

    Serial routing (0) runs filter 1 then filter 2 over the sources filter 1 selects and adds
    the other sources dry. Parallel routing (1) runs each filter over its own selection, scales
    filter 1 by sqrt (1 - balance) and filter 2 by balance, and adds the sources neither filter
    selects dry; balance changes glide over 50 ms. Any other routing value leaves the work
    block silent. Audio thread only; nothing is allocated after `prepare`. */
class Vantor_Synth_FilterHandler
{
public:
    using Ramp = Vantor_Synth_FilterEngine::Ramp;

    Vantor_Synth_FilterHandler (FilterData& filterData, SynthGlobalData& globalData, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;
    /** Note start for both filters; note and velocity reach the filters only through their
        modulation slots and key tracking, so they are not read here. */
    void startNote (SynthGlobalData& globalData, int note, float velocity) noexcept;
    /** The synthesiser reports a preset load: resonance jumps to the stored values. */
    void newPresetLoaded() noexcept;

    /** `sources`: eight channels, pairs osc 1, 2, 3, noise. `work`: four channels, cleared by
        the caller; the stereo result goes into channels 0 and 1, channels 2 and 3 are scratch.
        `envelopes`: the voice's four envelopes; each filter follows the one its parameters
        name. `note`: MIDI note for key tracking. */
    void process (juce::dsp::AudioBlock<float>& sources, juce::dsp::AudioBlock<float>& work,
                  juce::dsp::AudioBlock<float>& envelopes, juce::dsp::AudioBlock<float>& modBlock,
                  juce::dsp::AudioBlock<float>& sourceRow, int note, int, int numSamples) noexcept;

    /** One voice's call of `process`, for `processVoices`. */
    struct Job
    {
        Vantor_Synth_FilterHandler* handler = nullptr;
        juce::dsp::AudioBlock<float> sources, work, envelopes, modBlock, sourceRow;
        int note = 0;
        int numSamples = 0;
    };

    /** Does what `process` does for each job, with the voices' filters run side by side: every
        voice's filter 1, then every voice's filter 2, two voices to a pass. Each voice's output
        is its own `process` call's (within the ladder's 1e-20 denormal flush). */
    static void processVoices (Job* jobs, int count) noexcept;

    /** Delay the filtered path adds at the current routing, whole samples at the host rate. */
    int getLatencySamples() const noexcept;

    Vantor_Synth_FilterEngine& getEngine (int index) noexcept   { return engines[(size_t) juce::jlimit (0, 1, index)]; }
    /** Parallel gains of filter 1 and filter 2 (filter 2's is applied twice). */
    const std::array<Ramp, 2>& getBalanceGains() const noexcept { return balanceGain; }

private:
    juce::SharedResourcePointer<Scurve> scurve;
    std::array<Ramp, 2> balanceGain { Ramp { 0.5f, 0.5f, 0, 0.0f, 0 }, Ramp { 0.5f, 0.5f, 0, 0.0f, 0 } };
    juce::dsp::LookupTableTransform<float> sqrtTable;
    FilterData& filterData;
    std::array<Vantor_Synth_FilterEngine, 2> engines;

    static void applyGain (Ramp& ramp, juce::dsp::AudioBlock<float>& pair, int numSamples) noexcept;
    static constexpr int maxJobsPerPass = 24;   // the voice pool with room to spare
    static void processJobs (Job* jobs, int count) noexcept;
    /** Filter `index` of every job over the pair `pairOf` gives it, side by side. */
    template <typename PairOf>
    static void runEngines (Job* jobs, int count, int index, PairOf&& pairOf) noexcept;

    JUCE_DECLARE_NON_COPYABLE (Vantor_Synth_FilterHandler)
};

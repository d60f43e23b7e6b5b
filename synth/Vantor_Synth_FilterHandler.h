#pragma once

#include <juce_dsp/juce_dsp.h>

class FilterData;
class SynthGlobalData;

/** The voice's dual filter: chooses which of the four stereo sources (oscillators 1-3 and
    noise) feed filter 1 and filter 2, and mixes the result into the work block.

    Stand-in until the filters are built: both filters pass their input unchanged. Serial
    routing sums all four sources once; parallel routing sums the sources filter 1 selects,
    those filter 2 selects, and those neither selects (a source both select counts twice,
    as two pass-through filters would give it); any other routing value leaves the work
    block silent. No oversampling, so no latency. Audio thread only. */
class Vantor_Synth_FilterHandler
{
public:
    Vantor_Synth_FilterHandler (FilterData& filterData, SynthGlobalData& globalData, int voiceIndex);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept {}
    void startNote (SynthGlobalData& globalData, int note, float velocity) noexcept;
    /** The synthesiser reports a preset load. */
    void newPresetLoaded() noexcept {}

    /** `sources`: eight channels, pairs osc 1, 2, 3, noise. `work`: four channels, cleared by
        the caller; the stereo result goes into channels 0 and 1. */
    void process (juce::dsp::AudioBlock<float>& sources, juce::dsp::AudioBlock<float>& work,
                  juce::dsp::AudioBlock<float>& envelopes, juce::dsp::AudioBlock<float>& modBlock,
                  juce::dsp::AudioBlock<float>& sourceRow, int note, int, int numSamples) noexcept;

    /** Delay the filter adds, samples. */
    int getLatencySamples() const noexcept              { return 0; }

private:
    FilterData& filterData;
    SynthGlobalData& globalData;
    const int voiceIndex;
};

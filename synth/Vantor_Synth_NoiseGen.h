#pragma once

#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;

/** The voice's noise source.

    Stand-in until the noise generator is built: it writes silence into the noise pair
    (the mixer's noise level starts at 0, so a default patch sounds the same). */
class Vantor_Synth_NoiseGen
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);
    void startNote (SynthGlobalData& globalData) noexcept;
    /** Replaces numSamples samples of `noisePair` from startSample. */
    void processBlk (juce::dsp::AudioBlock<float>& noisePair, juce::dsp::AudioBlock<float>& modBlock,
                     juce::dsp::AudioBlock<float>& sourceRow, juce::dsp::AudioBlock<float>& noiseWork,
                     SynthGlobalData& globalData, int startSample, int numSamples) noexcept;
};

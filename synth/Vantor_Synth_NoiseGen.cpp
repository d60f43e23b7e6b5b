#include "synth/Vantor_Synth_NoiseGen.h"

void Vantor_Synth_NoiseGen::prepare (const juce::dsp::ProcessSpec&) {}

void Vantor_Synth_NoiseGen::startNote (SynthGlobalData&) noexcept {}

void Vantor_Synth_NoiseGen::processBlk (juce::dsp::AudioBlock<float>& noisePair, juce::dsp::AudioBlock<float>&,
                                        juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>&,
                                        SynthGlobalData&, int startSample, int numSamples) noexcept
{
    const int start = juce::jlimit (0, (int) noisePair.getNumSamples(), startSample);
    const int n = juce::jlimit (0, (int) noisePair.getNumSamples() - start, numSamples);
    if (n > 0)
        noisePair.getSubBlock ((size_t) start, (size_t) n).clear();
}

#include "synth/Vantor_Synth_OscEngine2.h"

#include "model/SynthGlobalData.h"

Vantor_Synth_OscEngine2::Vantor_Synth_OscEngine2 (OscData& o) : oscData (o) {}

void Vantor_Synth_OscEngine2::prepare (const juce::dsp::ProcessSpec& spec)
{
    testOsc.prepare (spec.sampleRate);
}

void Vantor_Synth_OscEngine2::setScratchBlocks (juce::dsp::AudioBlock<float> a, juce::dsp::AudioBlock<float> b) noexcept
{
    scratchPairA = a;
    scratchPairB = b;
}

void Vantor_Synth_OscEngine2::startNote (SynthGlobalData&, float note, float, float, double ratio, int) noexcept
{
    tuningRatio = ratio;
    testOsc.start (note);
}

void Vantor_Synth_OscEngine2::startNoteChange (SynthGlobalData&, float note, float, float, double ratio, int) noexcept
{
    tuningRatio = ratio;
    testOsc.moveTo (note);
}

void Vantor_Synth_OscEngine2::process (juce::dsp::AudioBlock<float>& outPair, juce::dsp::AudioBlock<float>&,
                                       juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>&,
                                       juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>&,
                                       juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>& vibratoBlock,
                                       ZuSsePhasor<float>&, SynthGlobalData& globalData, float, int startSample,
                                       int numSamples, int index, bool, bool) noexcept
{
    auto pair = outPair.getSubBlock ((size_t) juce::jmax (0, startSample));
    const auto level = globalData.synth_mixer_osc[juce::jlimit (0, 2, index)].value;
    testOsc.process (pair, globalData, tuningRatio, 0.5f * juce::jlimit (0.0f, 1.0f, level), numSamples);

    if (index == 0 && vibratoBlock.getNumChannels() > 0)
        vibratoBlock.getSubBlock (0, (size_t) juce::jlimit (0, (int) vibratoBlock.getNumSamples(), numSamples)).clear();
}

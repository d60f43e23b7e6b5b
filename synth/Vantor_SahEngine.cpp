#include "synth/Vantor_SahEngine.h"

namespace
{
void clearBlock (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto n = (size_t) juce::jlimit (0, (int) block.getNumSamples(), numSamples);
    if (n > 0)
        block.getSubBlock (0, n).clear();
}
} // namespace

Vantor_SahEngine::Vantor_SahEngine (SahData& d, SynthGlobalData& g, int unit, int voice)
    : Vantor_ModEngineBase (unit, voice), data (d), globalData (g)
{
}

void Vantor_SahEngine::processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples)
{
    clearBlock (block, numSamples);
}

void Vantor_SahEngine::processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>&,
                                     juce::dsp::AudioBlock<float>&, float a, bool b, int c, bool d, int numSamples)
{
    processBlock (out, a, b, c, d, numSamples);
}

#include "synth/Vantor_MathEngine.h"

namespace
{
void clearBlock (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto n = (size_t) juce::jlimit (0, (int) block.getNumSamples(), numSamples);
    if (n > 0)
        block.getSubBlock (0, n).clear();
}
} // namespace

Vantor_MathEngine::Vantor_MathEngine (MathData& d, SynthGlobalData& g, int unit, int voice)
    : Vantor_ModEngineBase (unit, voice), data (d), globalData (g)
{
}

void Vantor_MathEngine::processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>&,
                                      juce::dsp::AudioBlock<float>&, float, bool, int, bool, int numSamples)
{
    clearBlock (out, numSamples);
}

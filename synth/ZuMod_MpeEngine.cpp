#include "synth/ZuMod_MpeEngine.h"

namespace
{
void clearBlock (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto n = (size_t) juce::jlimit (0, (int) block.getNumSamples(), numSamples);
    if (n > 0)
        block.getSubBlock (0, n).clear();
}
} // namespace

ZuMod_MpeEngine::ZuMod_MpeEngine (StepSeqData& d, SynthGlobalData& g, int unit, int voice)
    : Vantor_ModEngineBase (unit, voice), data (d), globalData (g)
{
}

void ZuMod_MpeEngine::processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples)
{
    clearBlock (block, numSamples);
}

/*
 * Scales blocks by smoothed gains and blends a dry and a wet signal from two such passes.
 */
#include "fx/FxRampGain.h"

void FxRampGain::apply (juce::dsp::AudioBlock<float>& block, Ramp& ramp, int numSamples) noexcept
{
    const auto n = (size_t) juce::jlimit (0, (int) block.getNumSamples(), numSamples);
    const auto channels = block.getNumChannels();

    if (! ramp.isSmoothing())
    {
        block.getSubBlock (0, n).multiplyBy (ramp.getTargetValue());
        return;
    }

    // Samples form the outer loop because getNextValue advances the ramp: one call per channel
    // would give left and right different gains and finish a stereo ramp in half the time.
    for (size_t i = 0; i < n; ++i)
    {
        const float g = ramp.getNextValue();
        for (size_t c = 0; c < channels; ++c)
            block.getChannelPointer (c)[i] *= g;
    }
}

void FxRampGain::mix (juce::dsp::AudioBlock<float>& wet, juce::dsp::AudioBlock<float> dry, Ramp& wetRamp,
                      Ramp& dryRamp, int numSamples) noexcept
{
    apply (dry, dryRamp, numSamples);
    apply (wet, wetRamp, numSamples);
    if (dry.getNumChannels() == wet.getNumChannels())
        wet.add (dry);
}

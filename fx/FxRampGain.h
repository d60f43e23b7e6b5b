#pragma once

#include <juce_dsp/juce_dsp.h>

/** Applies a linear gain ramp to a block: sample by sample (one step per sample, the same
    value on every channel) while the ramp moves, one whole-block multiply by its target
    when it rests. */
class FxRampGain
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static void apply (juce::dsp::AudioBlock<float>& block, Ramp& ramp, int numSamples) noexcept;
    /** The same over the whole block. */
    static void apply (juce::dsp::AudioBlock<float>& block, Ramp& ramp) noexcept
    {
        apply (block, ramp, (int) block.getNumSamples());
    }

    /** wet = wet * wetRamp + dry * dryRamp, both ramps stepped as apply does. The dry copy is
        scaled in place; it is added only when it has the wet block's channel count. */
    static void mix (juce::dsp::AudioBlock<float>& wet, juce::dsp::AudioBlock<float> dry, Ramp& wetRamp,
                     Ramp& dryRamp, int numSamples) noexcept;
};

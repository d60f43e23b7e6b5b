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
};

#include "fx/ZuRackFx_UtilityEngine.h"
#include <cmath>

namespace
{
constexpr float startGain = 0.707f;
constexpr float startWidth = 1.0f;
} // namespace

ZuRackFx_UtilityEngine::ZuRackFx_UtilityEngine (FxUtilData& model) : data (model)
{
    gainTable.initialise ([] (float x) { return juce::Decibels::decibelsToGain (24.0f * x - 12.0f); }, 0.0f, 1.0f, 128);
    sqrtTable.initialise ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128);
    leftSm.setCurrentAndTargetValue (startGain);
    rightSm.setCurrentAndTargetValue (startGain);
    widthSm.setCurrentAndTargetValue (startWidth);
}

void ZuRackFx_UtilityEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    setSpec (newSpec);
    leftSm.reset ((int) std::floor (0.01 * spec.sampleRate));
    rightSm.reset ((int) std::floor (0.01 * spec.sampleRate));
    widthSm.reset ((int) std::floor (widthRampTime * spec.sampleRate));

    // Back to where a new unit starts, so the first block glides from the same place.
    leftSm.setCurrentAndTargetValue (startGain);
    rightSm.setCurrentAndTargetValue (startGain);
    widthSm.setCurrentAndTargetValue (startWidth);
    reset();
}

void ZuRackFx_UtilityEngine::updateParams (juce::dsp::AudioBlock<float>&, bool&, int numSamples) noexcept
{
    const auto clamp7 = [] (float v) { return juce::jlimit (1.0e-7f, 0.9999999f, v); };

    const float gl = gainCurve (clamp7 (getModulated (data.gain, numSamples)));
    const float p = clamp7 (getModulated (data.pan, numSamples));
    leftSm.setTargetValue (sqrtCurve (1.0f - p) * gl);
    rightSm.setTargetValue (sqrtCurve (p) * gl);
    widthSm.setTargetValue (2.0f * clamp7 (getModulated (data.width, numSamples)));
}

void ZuRackFx_UtilityEngine::process (const Context& context)
{
    auto block = context.getOutputBlock();
    const int n = (int) block.getNumSamples();
    if (n <= 0 || block.getNumChannels() == 0)
        return;

    runUnitBlock (data, block, false, [&] (juce::dsp::AudioBlock<float>& b)
    {
        auto modView = viewOf (modSignalBlk, (size_t) n);
        bool unused = false;
        updateParams (modView, unused, n);

        const bool stereo = b.getNumChannels() >= 2;
        float* left = b.getChannelPointer (0);
        float* right = stereo ? b.getChannelPointer (1) : nullptr;

        const float w = widthSm.getNextValue();
        if (stereo && dryBlk.getNumChannels() >= 2 && dryBlk.getNumSamples() >= (size_t) n)
        {
            const float midGain = w < 1.0f ? 0.5f : 1.0f / (1.0f + w);
            const float sideGain = w * midGain;
            float* mid = dryBlk.getChannelPointer (0);
            float* side = dryBlk.getChannelPointer (1);

            juce::FloatVectorOperations::add (mid, left, right, n);
            juce::FloatVectorOperations::multiply (mid, midGain, n);
            juce::FloatVectorOperations::subtract (side, right, left, n);
            juce::FloatVectorOperations::multiply (side, sideGain, n);
            juce::FloatVectorOperations::subtract (left, mid, side, n);
            juce::FloatVectorOperations::add (right, mid, side, n);
        }

        if (leftSm.isSmoothing() || rightSm.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
            {
                left[i] *= leftSm.getNextValue();
                const float r = rightSm.getNextValue();
                if (right != nullptr)
                    right[i] *= r;
            }
        }
        else
        {
            juce::FloatVectorOperations::multiply (left, leftSm.getTargetValue(), n);
            if (right != nullptr)
                juce::FloatVectorOperations::multiply (right, rightSm.getTargetValue(), n);
        }

        juce::FloatVectorOperations::multiply (left, outputFactor, n);
        if (right != nullptr)
            juce::FloatVectorOperations::multiply (right, outputFactor, n);
    });
}

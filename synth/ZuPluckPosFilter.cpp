#include "synth/ZuPluckPosFilter.h"

#include <cmath>

namespace
{
constexpr float sumGain = 9.0f;         // make-up gain of input + delayed copy
constexpr float delayedGain = 11.5f;    // make-up gain of the delayed copy alone
}

ZuPluckPosFilter::ZuPluckPosFilter()
{
    lowpass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
}

void ZuPluckPosFilter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.sampleRate = newSpec.sampleRate > 0.0 ? newSpec.sampleRate : 44100.0;
    spec.numChannels = 1;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, newSpec.maximumBlockSize);

    maxDelay = (int) std::lround (juce::jmax (0.3 * spec.sampleRate, 1000.0));
    comb.setMaximumDelayInSamples (maxDelay);
    comb.prepare (spec);
    lowpass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    lowpass.prepare (spec);
    lowpass.setCutoffFrequency (20.0f);
    prepared = true;
    setDelayInSamples (combDelay);
    reset();
}

void ZuPluckPosFilter::reset()
{
    comb.reset();
    lowpass.reset();
}

void ZuPluckPosFilter::setDelayInSamples (float samples) noexcept
{
    if (! prepared)
        return;

    combDelay = std::isfinite (samples) ? juce::jlimit (0.0f, (float) maxDelay, samples) : 0.0f;
    comb.setDelay (combDelay);
}

void ZuPluckPosFilter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& in = context.getInputBlock();
    auto& out = context.getOutputBlock();

    if (in.getNumChannels() == 0 || out.getNumChannels() == 0)
        return;

    processSamples (in.getChannelPointer (0), out.getChannelPointer (0),
                    (int) juce::jmin (in.getNumSamples(), out.getNumSamples()));
}

void ZuPluckPosFilter::processSamples (const float* input, float* output, int numSamples) noexcept
{
    if (! prepared || numSamples <= 0)
        return;

    if (delayedOnly)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            comb.pushSample (0, input[i]);
            output[i] = delayedGain * lowpass.processSample (0, comb.popSample (0));
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = input[i];
            comb.pushSample (0, x);
            output[i] = sumGain * lowpass.processSample (0, x + comb.popSample (0));
        }
    }

    lowpass.snapToZero();
}

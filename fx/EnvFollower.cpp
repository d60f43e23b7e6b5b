/*
 * Tracks the level of a signal by rectifying a mono mix and smoothing it with separate attack and
 * release coefficients. prepare supplies the scratch channel that processBlock mixes into, so it
 * must run first. The envelope is carried from block to block in env, which prepare leaves alone.
 */
#include "fx/EnvFollower.h"

void EnvFollower::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    const auto length = (size_t) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);
    // Storage is replaced only when the length changes, so preparing again with the same block
    // size does not allocate.
    if (work.getNumSamples() != length || work.getNumChannels() != 1)
    {
        workStore.free();
        work = juce::dsp::AudioBlock<float> (workStore, 1, length);
    }
    work.clear();
}

// Returns the share of the gap that remains after one sample; longer times give values nearer 1.
// Times below one sample count as one.
float EnvFollower::coefficientFor (float seconds) const noexcept
{
    // e^x by its [4/4] Pade form; x lies in -1..0 here, where the form is accurate to float.
    const float x = timeConst / juce::jmax (seconds * sampleRate, 1.0f);
    return ((((x + 20.0f) * x + 180.0f) * x + 840.0f) * x + 1680.0f)
         / ((((x - 20.0f) * x + 180.0f) * x - 840.0f) * x + 1680.0f);
}

void EnvFollower::processBlock (const juce::dsp::AudioBlock<float>& input, juce::dsp::AudioBlock<float>& output,
                                int numChannels, int numSamples) noexcept
{
    if (input.getNumChannels() == 0 || output.getNumChannels() == 0)
        return;

    // Samples beyond the prepared length are not processed and leave the output as it was.
    const auto n = (int) juce::jmin ((size_t) juce::jmax (numSamples, 0), work.getNumSamples(),
                                     input.getNumSamples(), output.getNumSamples());
    auto* w = work.getChannelPointer (0);
    juce::FloatVectorOperations::copy (w, input.getChannelPointer (0), n);
    if (numChannels > 1 && input.getNumChannels() > 1)
    {
        juce::FloatVectorOperations::add (w, input.getChannelPointer (1), n);
        juce::FloatVectorOperations::multiply (w, 0.707f, n);
    }
    juce::FloatVectorOperations::abs (w, w, n);

    auto* out = output.getChannelPointer (0);
    float e = env;
    for (int i = 0; i < n; ++i)
    {
        const float x = w[i];
        // With e = 0, x = 1 and a coefficient of 0.9, the envelope moves to 1 - 0.9 = 0.1.
        e = x + (e - x) * (x > e ? atkCoef : relCoef);
        out[i] = e;
    }
    env = std::abs (e) <= 1.0e-8f ? 0.0f : e;
}

/*
 * Derives two outputs from one input by running it through two separate pairs of second-order
 * sections: 0 and 1 produce outA, 2 and 3 produce outB. initialize sets the coefficients and has
 * to run before the first block; reset clears only the states. Those states carry over from block
 * to block, so consecutive calls continue one signal.
 */
#include "fx/Hilbert.h"

void Hilbert::initialize() noexcept
{
    sections[0].setAllPass (-1.94632f, 0.94657f);
    sections[1].setAllPass (-0.83774f, 0.06338f);
    sections[2].setAllPass (0.02569f, -0.260502f);
    sections[3].setAllPass (-1.8685f, 0.870686f);
}

void Hilbert::reset() noexcept
{
    for (auto& s : sections)
        s.s1 = s.s2 = {};
}

void Hilbert::Section::run (juce::dsp::AudioBlock<float>& io, int n) noexcept
{
    const int numChannels = (int) juce::jmin<size_t> (2, io.getNumChannels());
    n = juce::jmin (n, (int) io.getNumSamples());
    for (int c = 0; c < numChannels; ++c)
    {
        float* x = io.getChannelPointer ((size_t) c);
        float z1 = s1[(size_t) c], z2 = s2[(size_t) c];
        for (int i = 0; i < n; ++i)
        {
            const float in = x[i];
            const float y = b0 * in + z1;
            // The order matters: y uses the old z1, and z1 uses the old z2, so z2 has to be
            // updated last.
            z1 = b1 * in + z2 - a1 * y;
            z2 = b2 * in - a2 * y;
            x[i] = y;
        }
        // Tiny states would otherwise decay through the denormal range forever.
        s1[(size_t) c] = std::abs (z1) <= 1.0e-8f ? 0.0f : z1;
        s2[(size_t) c] = std::abs (z2) <= 1.0e-8f ? 0.0f : z2;
    }
}

void Hilbert::processBlock (juce::dsp::AudioBlock<float>& io, juce::dsp::AudioBlock<float>& outA,
                            juce::dsp::AudioBlock<float>& outB, int n) noexcept
{
    const auto len = (size_t) juce::jmin (n, (int) io.getNumSamples(), (int) outA.getNumSamples(), (int) outB.getNumSamples());
    const auto ch = juce::jmin<size_t> (2, io.getNumChannels(), juce::jmin (outA.getNumChannels(), outB.getNumChannels()));
    if (len == 0 || ch == 0)
        return;

    auto in = io.getSubsetChannelBlock (0, ch).getSubBlock (0, len);
    auto a = outA.getSubsetChannelBlock (0, ch).getSubBlock (0, len);
    auto b = outB.getSubsetChannelBlock (0, ch).getSubBlock (0, len);

    // outB holds the input while the first pair runs in place on io, so the blocks must not share
    // memory.
    b.copyFrom (in);                        // keep the input
    sections[0].run (in, (int) len);
    sections[1].run (in, (int) len);
    a.copyFrom (in);
    // The second pair starts from the saved input, not from the first pair's result.
    in.copyFrom (b);
    sections[2].run (in, (int) len);
    sections[3].run (in, (int) len);
    // io is left holding the same samples as outB, so a caller that still needs the input has to
    // keep its own copy.
    b.copyFrom (in);
}

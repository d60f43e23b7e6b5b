#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>

/** Two-channel all-pass Hilbert pair: two paths of two second-order all-pass sections each,
    whose outputs are about 90 degrees apart (path B leading) from roughly 80 Hz to 13.5 kHz
    at 44.1 kHz; the band scales with the sample rate, the coefficients are fixed. */
class Hilbert
{
public:
    Hilbert()                                       { initialize(); }

    /** Sets the fixed coefficients. */
    void initialize() noexcept;
    /** Clears every section state. */
    void reset() noexcept;
    void prepare (const juce::dsp::ProcessSpec&) noexcept  { reset(); }

    /** Splits channels 0..1 of io into path A (outA) and path B (outB, also left in io) over
        n samples. */
    void processBlock (juce::dsp::AudioBlock<float>& io, juce::dsp::AudioBlock<float>& outA,
                       juce::dsp::AudioBlock<float>& outB, int n) noexcept;

private:
    struct Section
    {
        float b0 = 0.0f, b1 = 0.0f, b2 = 1.0f, a1 = 0.0f, a2 = 0.0f;
        std::array<float, 2> s1 {}, s2 {};          // transposed direct form II state per channel

        void setAllPass (float c1, float c2) noexcept   { a1 = c1; a2 = c2; b0 = c2; b1 = c1; b2 = 1.0f; }
        void run (juce::dsp::AudioBlock<float>& io, int n) noexcept;
    };

    std::array<Section, 4> sections;                // A1, A2, B1, B2
};

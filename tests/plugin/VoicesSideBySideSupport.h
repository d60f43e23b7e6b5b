// Shared by the tests that render one phrase through a processor with its voices side by side
// and through one rendering each voice alone.
#pragma once

#include "plugin/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sidebyside
{
/** The same block of MIDI through both processors: their outputs, first and second. */
inline std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>>
    renderBoth (VantorAudioProcessor& first, VantorAudioProcessor& second, const juce::MidiBuffer& midi, int numSamples)
{
    std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>> out { juce::AudioBuffer<float> (2, numSamples),
                                                                        juce::AudioBuffer<float> (2, numSamples) };
    out.first.clear();
    out.second.clear();
    auto a = midi, b = midi;
    first.processBlock (out.first, a);
    second.processBlock (out.second, b);
    return out;
}

/** The largest difference between two stereo buffers of the same length. */
inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return largest;
}
} // namespace sidebyside

/*
 * Formats lo-fi, clipper and overdrive values as text. Frequencies follow exponential curves,
 * gains are cut downwards, and the filters show "OFF" at one exact value, so the slightest move
 * away from it shows a number.
 */
#include "gui/fx/RackFxDistortionTexts.h"
#include "gui/fx/RackFxValueTexts.h"

#include <cmath>

namespace RackFxDistortionTexts
{
namespace
{
// Exponents of the three frequency ranges: ln (44101 / 100), ln (1501 / 20), ln (21001 / 100).
constexpr double rateSpan = 6.089067550926716, highPassSpan = 4.3181545580794705, lowPassSpan = 5.347155148631336;
}

juce::String lofiRate (double value)
{
    // The middle of the range is the geometric mean: value 0.5 gives about 2100 Hz.
    return RackFxValueTexts::frequency (100.0 * std::exp (rateSpan * value));
}

juce::String lofiHighPass (double value)
{
    if (value == 0.0)
        return "OFF";
    return RackFxValueTexts::frequency (20.0 * std::exp (highPassSpan * value));
}

juce::String lofiLowPass (double value)
{
    if (value == 1.0)
        return "OFF";
    return RackFxValueTexts::frequency (100.0 * std::exp (lowPassSpan * value));
}

juce::String roundedHundred (double value)
{
    return juce::String ((int) std::nearbyint (100.0 * value));
}

juce::String clipGain (double value)
{
    // floor goes down for negative values too: 0.001 gives 0.01 dB, but -0.001 gives -0.02 dB.
    return RackFxValueTexts::number (std::floor (1200.0 * value) * 0.01) + " dB";
}

juce::String odFilter (double value)
{
    // The sides meet at 1 beside the centre: 0.25 gives "LP 50" and 0.75 "HP 51".
    if (value < 0.5)
        return "LP " + juce::String ((int) std::floor (100.0 - 198.0 * value));
    if (value > 0.5)
        return "HP " + juce::String ((int) std::floor (200.0 * value - 99.0));
    return "OFF";
}

juce::String odGain (double value)
{
    return (value > 0.0 ? "+" : "") + RackFxValueTexts::number (std::floor (120.0 * value) * 0.1) + " dB";
}
}

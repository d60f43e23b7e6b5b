#pragma once

#include <juce_core/juce_core.h>

/** Value texts of the compressor, noise gate and envelope shaper boxes. Values are the
    parameters' own (0..1); the time and ratio texts take the shaped time curve T(v) instead,
    which the panels read from their lookup table. */
namespace DynamicsValueTexts
{
/** Compressor threshold, -60 .. +6 dB on a v^0.7 scale, cut to hundredths. */
juce::String compThreshold (double value);
/** Gate threshold, -60 .. 0 dB, linear, cut to hundredths. */
juce::String gateThreshold (double value);
/** Ratio 1 .. 10 from the time curve, "2.64  :  1". */
juce::String ratio (double curve);
/** The gate's ratio: its top value (exactly 1) reads "Inf  :  1". */
juce::String gateRatio (double value, double curve);
/** Attack 1 .. 500 ms: hundredths below 100 ms, tenths above. */
juce::String attackTime (double curve);
/** Release 10 .. 1200 ms: hundredths below 100 ms, tenths below 1 s, whole ms above. */
juce::String releaseTime (double curve);
/** Output gain -12 .. +12 dB, cut to hundredths. */
juce::String outputGain (double value);
/** The envelope shaper's emphasis, -100 .. +100, "+" above the middle. */
juce::String emphasis (double value);
}

#pragma once

#include <juce_core/juce_core.h>

/** Value texts of the lo-fi, clipper and overdrive/distortion boxes. Each takes the parameter's
    value (0..1 unless said otherwise); numbers follow RackFxValueTexts::number. */
namespace RackFxDistortionTexts
{
/** The lo-fi's resampling rate, 100 Hz .. 44.1 kHz. */
juce::String lofiRate (double value);
/** The lo-fi's high-pass, "OFF" at exactly 0, else 20 Hz .. 1.5 kHz. */
juce::String lofiHighPass (double value);
/** The lo-fi's low-pass, "OFF" at exactly 1, else 100 Hz .. 21 kHz. */
juce::String lofiLowPass (double value);

/** A whole number round (100 v), halves to even. */
juce::String roundedHundred (double value);
/** The clipper's output gain (-1..1): -12 .. 12 dB in hundredths, rounded down, no sign for gains. */
juce::String clipGain (double value);

/** The overdrive's pre and post filter: "LP 100" .. "LP 1", "OFF" at 0.5, "HP 1" .. "HP 101". */
juce::String odFilter (double value);
/** The overdrive's output gain (-1..1): -12 .. +12 dB in tenths, rounded down, "+" above 0. */
juce::String odGain (double value);
}

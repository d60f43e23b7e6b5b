#pragma once

#include <juce_core/juce_core.h>

/** Value texts of the audio-effect panels' boxes. Each takes the parameter's value (0..1
    unless said otherwise). Numbers are written with at most six significant digits and no
    trailing zeros. */
namespace RackFxValueTexts
{
/** A number with at most six significant digits, no trailing zeros ("3", "12.3", "-0.1"). */
juce::String number (double value);

/** The delay time: a note length for sync items 1..3 (1 straight, 2 triplet, 3 dotted), the free
    time between minSeconds and maxSeconds in ms otherwise. */
juce::String delayTime (double value, int syncItemIndex, double minSeconds, double maxSeconds);
/** The left/right offset, -34 % .. +33 %. */
juce::String offset (double value);
/** round (100 v) " %". */
juce::String percent (double value);
/** Hz with two, then one decimal below 1 kHz; kHz with two decimals from 1 kHz, all cut, not rounded. */
juce::String frequency (double hertz);
/** "dry / wet" in percent. */
juce::String mix (double value);

/** The delays' feedback filter cutoffs for a value. */
double delayHighPassHz (double value);
double delayLowPassHz (double value);

/** The utility's gain (-12..+12 dB in 0.1 dB steps), pan (-100..+100) and width (0..200 %). */
juce::String utilityGain (double value);
juce::String utilityPan (double value);
juce::String utilityWidth (double value);

/** The scope's zoom factor, cut to hundredths: "x0.28" for 0.29. */
juce::String scopeZoom (double value);
}

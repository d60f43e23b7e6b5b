#pragma once

#include <juce_core/juce_core.h>

/** Value texts of the audio-effect panels' boxes. Each takes the parameter's value (0..1
    unless said otherwise). Numbers are written with at most six significant digits and no
    trailing zeros. */
namespace RackFxValueTexts
{
/** A number with at most six significant digits, no trailing zeros ("3", "12.3", "-0.1"). */
juce::String number (double value);

/** The delay time: a note length for sync items 1..3 (1 straight, 2 triplet, 3 dotted), otherwise
    the free time the delay engine plays, in ms to 0.01 ms. A note that lasts less than 30 ms or
    more than 1 s at the tempo (1 / invTempo BPM) is held there by the engine: its text is then
    the time played, in ms. */
juce::String delayTime (double value, int syncItemIndex, float invTempo = 1.0f / 120.0f);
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

/** The modulated delay's LFO rate, 0.05 .. 5 Hz. */
juce::String modRate (double value);
/** The lo-fi delay's crusher: bits 2 .. 16, and its low-pass 500 Hz .. 19 kHz. */
juce::String bitDepth (double value);
double crusherLowPassHz (double value);
/** The grain delay's pitch (tune in semitones -12..12, fine -1..1), grain length and feedback low-pass. */
juce::String semitones (double value);
juce::String cents (double value);
juce::String grainLength (double value);
double grainLowPassHz (double value);

/** The state-variable filter's cutoff (25 Hz .. 19.9 kHz), follower depth (-1..1) and resonance. */
double svfCutoffHz (double value);
juce::String svfEnvDepth (double value);
juce::String flooredHundred (double value);
/** Follower times from the shaped time curve e (0 .. about 0.999): attack 0.1 .. 100 ms, release 1 .. 600 ms. */
juce::String attackTime (double curve);
juce::String releaseTime (double curve);
/** The shaped time curve, (E(v ln 20) - 1) / 19 with E the fast exponential. */
double timeCurve (double value);

/** The formant filter's vowel name, smoothness and output gain (-1..1). */
juce::String vowel (double value);
juce::String flooredPercent (double value);
juce::String formantGain (double value);

/** The EQ's band gain (-1..1), band frequencies and its switchable high- and low-pass cutoffs. */
juce::String eqGain (double value);
double eqLowFreqHz (double value);
double eqMidFreqHz (double value);
double eqHighFreqHz (double value);
juce::String eqHighPass (double value);
juce::String eqLowPass (double value);

/** The comb's LFO rate (0.1 .. 20 Hz), its delay (0 .. 3 ms) and a signed whole number ("+50", "-25"). */
juce::String combRate (double value);
juce::String combDelay (double value);
juce::String signedHundred (double value);
/** The dual comb's delay as its engine plays it (short or long range), and its tone (-100 .. +100). */
juce::String dualCombDelay (double value, bool longRange);
juce::String tone (double value);

/** The scope's zoom factor, cut to hundredths: "x0.28" for 0.29. */
juce::String scopeZoom (double value);
}

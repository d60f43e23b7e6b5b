#pragma once

#include <juce_core/juce_core.h>

/** The value texts of the phase-distortion and pluck oscillator pages, for knobs, number boxes,
    pop-ups and the pitch read-outs. Numbers are written as a double is by default (at most six
    significant digits, no trailing zeros) after any truncation; "+" marks positive pitch only.
    Non-finite values read as 0, so a corrupt value never shows "nan". */
struct PdPlkOscTexts
{
    /** "+" above 0, nothing otherwise (negative numbers bring their own sign). */
    static juce::String signPrefix (double v);
    /** The default conversion of a double: "%g". */
    static juce::String number (double v);

    /** Tune knob: whole semitones, "+7 st", "0 st", "-12 st". */
    static juce::String tuneText (double v);
    /** Semitone read-out: the value as it is, "+7 st". */
    static juce::String semitoneReadout (double v);
    /** Fine knob and cent read-out: 50 cents a unit, truncated, "+25 cent", "+0 cent". */
    static juce::String fineText (double v);
    /** Phase box once bound: "Rnd" at 0, else the start phase in whole degrees 0..360. */
    static juce::String phaseText (double v);
    /** Phase box before it is bound: "Rnd" at 0, else the raw step less one with "%". */
    static juce::String unboundPhaseText (double v);
    /** Breakpoint X and Y: thousandths, floored, "0.123". */
    static juce::String breakpointText (double v);
    /** Y multiplier: hundredths, floored, after "x", "x2.5". */
    static juce::String yMulText (double v);
    /** Pluck velocity and tone knobs: whole percent, floored, no unit, "50". */
    static juce::String percentText (double v);
};

#pragma once

#include <juce_core/juce_core.h>

/** The value texts of the vector oscillator's units, for the knobs, the phase box and the
    pitch read-outs beside the octave rows. Numbers are written as a double is by default after
    any truncation; "+" marks positive pitch only. Non-finite values read as 0. */
struct VecOscTexts
{
    /** Tune knob: whole semitones, "+7 st", "0 st", "-12 st". */
    static juce::String tune (double v);
    /** Fine knob: 50 cents a unit, truncated toward zero, "+25 cent", "+0 cent". */
    static juce::String fine (double v);
    /** Pan knob: "C" at exactly 0.5, "L: 64" .. "L: 2" below, "R: 1" .. "R: 64" above. */
    static juce::String pan (double v);
    /** Vol knob: whole percent, floored, no unit. */
    static juce::String vol (double v);
    /** Phase box: "Rnd" at 0, else the start phase in whole degrees 0..360. */
    static juce::String phase (double v);
    /** Semitone read-out: "+7", "0", "-12". */
    static juce::String tuneReadout (double v);
    /** Cent read-out: "+25", "+0", "-50". */
    static juce::String fineReadout (double v);
};

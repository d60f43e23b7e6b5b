#pragma once

#include <juce_core/juce_core.h>

/** The value texts of the oscillator pages' controls and read-outs, for a value in the
    parameter's own units. A "+" marks values above zero only, judged before truncation, so a
    small positive fine tune reads "+0 cent" and a small negative one "0 cent". */
struct OscValueTexts
{
    static juce::String tune (double v);           // "+7 st"
    static juce::String fine (double v);           // "+25 cent", truncated
    static juce::String fineReadout (double v);    // the header read-out: rounded, halves to even
    static juce::String pulseWidth (double v);     // "10%" .. "90%"
    static juce::String phase (double v);          // "Rnd", then 0 .. 360 degrees
    static juce::String provisionalPhase (double v); // until a page binds the phase control
    static juce::String balance (double v);        // "Saw: 71 / Pulse: 28"
    static juce::String edge (double v);           // "50%"
    static juce::String unisonAmount (double v);   // detune and width, 0 .. 100
    static juce::String ctrlPercent (double v);    // Mod OSC control knobs, "50%"

    static juce::String sign (double v) { return v > 0.0 ? "+" : ""; }
};

/*
 * Turns parameter values into display strings with stateless static functions, which can be
 * assigned directly as slider text functions.
 */
#include "gui/osc/OscValueTexts.h"

#include <cmath>

juce::String OscValueTexts::tune (double v)        { return sign (v) + juce::String ((int) std::trunc (v)) + " st"; }
juce::String OscValueTexts::fine (double v)        { return sign (v) + juce::String ((int) std::trunc (50.0 * v)) + " cent"; }
// At 0.75 the scaled value is 37.5: this gives "+38 cent" where fine gives "+37 cent".
juce::String OscValueTexts::fineReadout (double v) { return sign (v) + juce::String ((int) std::nearbyint (50.0 * v)) + " cent"; }
juce::String OscValueTexts::pulseWidth (double v)  { return juce::String ((int) std::trunc (80.0 * v + 10.0)) + "%"; }
juce::String OscValueTexts::edge (double v)        { return juce::String ((int) std::floor (100.0 * v)) + "%"; }
juce::String OscValueTexts::unisonAmount (double v) { return juce::String ((int) std::floor (100.0 * v)); }
juce::String OscValueTexts::ctrlPercent (double v) { return juce::String ((int) std::floor (100.0 * v)) + "%"; }

juce::String OscValueTexts::phase (double v)
{
    if (v == 0.0)
        return "Rnd";
    // Zero is taken by "Rnd", so the angle counts from 1: 1 gives 0, 51 gives 180 and 101 gives
    // 360.
    return juce::String ((int) std::floor ((v - 1.0) * 3.6));
}

juce::String OscValueTexts::provisionalPhase (double v)
{
    if (v == 0.0)
        return "Rnd";
    return juce::String ((int) std::trunc (v) - 1) + "%";
}

juce::String OscValueTexts::balance (double v)
{
    // Each share is truncated by itself, so they can add up to 99.
    return "Saw: " + juce::String ((int) std::trunc (100.0 * (1.0 - v))) + " / Pulse: " + juce::String ((int) std::trunc (100.0 * v));
}

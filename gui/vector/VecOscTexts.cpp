/*
 * Formats the vector oscillator's parameter values as text. The knob texts for tune and fine add a
 * unit to the plain read-outs, so a change to a read-out changes both.
 */
#include "gui/vector/VecOscTexts.h"

#include <cmath>

namespace
{
double finiteOrZero (double v) { return std::isfinite (v) ? v : 0.0; }
juce::String sign (double v) { return v > 0.0 ? "+" : ""; }
juce::String whole (double v) { return juce::String ((juce::int64) std::trunc (v)); }
} // namespace

juce::String VecOscTexts::tune (double v)
{
    return tuneReadout (v) + " st";
}

juce::String VecOscTexts::fine (double v)
{
    return fineReadout (v) + " cent";
}

juce::String VecOscTexts::pan (double v)
{
    v = finiteOrZero (v);
    if (v == 0.5)
        return "C";
    // v = 0 gives 65 - 1 = 64; just below 0.5 the truncated term is 63, hence 2.
    if (v < 0.5)
        return "L: " + whole (65.0 - std::trunc (126.0 * v + 1.0));
    return "R: " + whole ((2.0 * v - 1.0) * 63.0 + 1.0);
}

juce::String VecOscTexts::vol (double v)
{
    return juce::String ((juce::int64) std::floor (finiteOrZero (v) * 100.0));
}

juce::String VecOscTexts::phase (double v)
{
    v = finiteOrZero (v);
    // The value is one above the degrees: 1 reads "0" and 361 reads "360".
    return v == 0.0 ? juce::String ("Rnd") : whole (v - 1.0);
}

juce::String VecOscTexts::tuneReadout (double v)
{
    v = finiteOrZero (v);
    return sign (v) + whole (v);
}

juce::String VecOscTexts::fineReadout (double v)
{
    v = finiteOrZero (v);
    return sign (v) + whole (v * 50.0);
}

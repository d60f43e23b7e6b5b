/*
 * Formats control values as short display texts. Non-finite input is replaced by 0, the value is
 * scaled and cut to the wanted precision, and a clamp to plus or minus 1e9 comes before the
 * integer casts, because casting an out-of-range double to int is undefined. Nothing is stored
 * between calls, so sliders can use these functions directly as text callbacks.
 */
#include "gui/osc/PdPlkOscTexts.h"

#include <cmath>
#include <cstdio>

namespace
{
double finiteOrZero (double v) { return std::isfinite (v) ? v : 0.0; }

// Values whose scaled magnitude reaches 2^52 have no fraction left to floor.
constexpr double floorLimit = 4503599627370496.0;

// Rounds towards minus infinity: a scaled -1.5 becomes -2, not -1.
double floorScaled (double v, double scale)
{
    const double scaled = v * scale;
    return std::abs (scaled) >= floorLimit ? scaled : std::floor (scaled);
}
} // namespace

juce::String PdPlkOscTexts::signPrefix (double v)
{
    return v > 0.0 ? "+" : "";
}

juce::String PdPlkOscTexts::number (double v)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", finiteOrZero (v));
    return text;
}

juce::String PdPlkOscTexts::tuneText (double v)
{
    v = finiteOrZero (v);
    // The sign comes from the value before truncation, so 0.4 reads "+0 st" and -0.4 reads "0 st".
    return signPrefix (v) + juce::String ((int) std::trunc (juce::jlimit (-1.0e9, 1.0e9, v))) + " st";
}

juce::String PdPlkOscTexts::semitoneReadout (double v)
{
    v = finiteOrZero (v);
    return signPrefix (v) + number (v) + " st";
}

juce::String PdPlkOscTexts::fineText (double v)
{
    v = finiteOrZero (v);
    return signPrefix (v) + juce::String ((int) std::trunc (juce::jlimit (-1.0e9, 1.0e9, v * 50.0))) + " cent";
}

juce::String PdPlkOscTexts::phaseText (double v)
{
    v = finiteOrZero (v);
    if (v == 0.0)
        return "Rnd";
    // Step 1 is 0 degrees, 26 is 90 and 101 is 360; step 2 gives 3.6, floored to 3.
    return juce::String ((int) std::floor (juce::jlimit (-1.0e9, 1.0e9, (v - 1.0) * 3.6)));
}

juce::String PdPlkOscTexts::unboundPhaseText (double v)
{
    v = finiteOrZero (v);
    if (v == 0.0)
        return "Rnd";
    return juce::String ((int) std::trunc (juce::jlimit (-1.0e9, 1.0e9, v)) - 1) + "%";
}

juce::String PdPlkOscTexts::breakpointText (double v)
{
    return number (floorScaled (finiteOrZero (v), 1000.0) * 0.001);
}

juce::String PdPlkOscTexts::yMulText (double v)
{
    return "x" + number (floorScaled (finiteOrZero (v), 100.0) * 0.01);
}

juce::String PdPlkOscTexts::percentText (double v)
{
    // Clamped before scaling, so the result can reach 1e11, which needs the 64-bit cast.
    return juce::String ((juce::int64) floorScaled (juce::jlimit (-1.0e9, 1.0e9, finiteOrZero (v)), 100.0));
}

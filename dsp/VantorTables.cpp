/*
 * Evaluates each curve at evenly spaced points once, during construction. The tables do not depend
 * on each other, so each can be changed alone. A read interpolates linearly between neighbouring
 * points, so a jump in a formula becomes a steep ramp one interval wide.
 */
#include "dsp/VantorTables.h"
#include <cmath>

namespace
{
// The approximation holds only for inputs from about -6 to 4: ln 20 (3.0) fits, while ln 64, ln
// 100 and ln 300 exceed it and go through std::exp.
double fastExp (double x)
{
    return juce::dsp::FastMathApproximations::exp (x);
}

float gainFromDB (double dB)
{
    return static_cast<float> (std::pow (10.0, dB / 20.0));
}

/** x up to the middle, then a smoothstep of the given height: ends at 0.5 + height. */
float linearThenRise (float x, float height)
{
    if (x <= 0.5f)
        return x;

    // c runs from 0 to 1 over the upper half. For x = 0.75 and height 1.5, c is 0.5, the
    // smoothstep is 0.5 and the result is 1.25.
    const float c = 2.0f * (x - 0.5f);
    return 0.5f + height * c * c * (3.0f - 2.0f * c);
}

float masterVolumeGain (float x)
{
    if (x <= 0.0f)
        return 0.0f;
    if (x == 0.5f)
        return 1.0f;
    // Both branches reach 0 dB at the middle, so the halves meet at gain 1. For example, 0.25
    // gives about -7.8 dB, a gain of 0.41, and 1 gives +12 dB, about 3.98.
    if (x < 0.5f)
        return gainFromDB (60.0 * (std::pow (2.0 * x, 0.2) - 1.0));

    return gainFromDB (12.0 * std::pow (2.0 * (x - 0.5), 1.8));
}
} // namespace

VantorTables::VantorTables()
{
    const double ln20 = std::log (20.0), ln300 = std::log (300.0), ln64 = std::log (64.0), ln100 = std::log (100.0);

    table[sqrtCurve].initialise ([] (float x) { return static_cast<float> (std::sqrt (static_cast<double> (x))); }, 0.0f, 1.0f, 128);

    table[fastExp20].initialise ([ln20] (float x) { return static_cast<float> ((fastExp (x * ln20) - 1.0) / 19.0); }, 0.0f, 1.0f, 128);

    table[pow165].initialise ([] (float x) { return static_cast<float> (std::pow (static_cast<double> (x), 1.65)); }, 0.0f, 1.0f, 128);

    table[signedSmoothstep].initialise ([] (float x)
    {
        const float a = std::abs (x);
        const float y = 3.0f * a * a - 2.0f * a * a * a;
        return x < 0.0f ? -y : y;
    }, -1.0f, 1.0f, 128);

    table[exp300].initialise ([ln300] (float x) { return static_cast<float> ((std::exp (x * ln300) - 1.0) / 299.0); }, 0.0f, 1.0f, 128);

    table[signedCutoffCurve].initialise ([] (float x)
    {
        // The power is taken of the magnitude because a negative base with a fractional exponent
        // gives not-a-number; the sign is put back afterwards.
        const float a = std::abs (x);
        const float y = 3.0f * std::pow (a, 1.55f) - 2.0f * std::pow (a, 2.3257f);
        return x < 0.0f ? -y : y;
    }, -1.0f, 1.0f, 128);

    table[masterVolume].initialise (masterVolumeGain, 0.0f, 1.0f, 128);

    table[exp64Times3p5].initialise ([ln64] (float x)
    {
        // At 0.5 the exponential is 8, so the entry there would be 3.5 x 7 / 63, about 0.39.
        const auto e = static_cast<float> (std::exp (x * ln64));
        return 3.5f * (e - 1.0f) / 63.0f;
    }, 0.0f, 1.0f, 128);

    table[sine].initialise ([] (float x) { return std::sin (juce::MathConstants<float>::twoPi * x); }, 0.0f, 1.0f, 128);

    table[delayTimeCurve].initialise ([] (float x)
    {
        if (x <= 0.5f)
            return 0.33f * std::pow (x, 0.3333f) + 0.67f;
        return 1.0f + 0.33333004f * x * x * x;
    }, 0.0f, 1.0f, 128);

    table[pow112].initialise ([] (float x) { return std::pow (x, 1.12f); }, 0.0f, 1.0f, 128);

    // The floor holds up to x of about 0.05; between 0 and the first point above it, reads ramp
    // from 0 to 0.011.
    table[pow15Floored].initialise ([] (float x) { return x <= 0.0f ? 0.0f : std::max (std::pow (x, 1.5f), 0.011f); }, 0.0f, 1.0f, 128);

    table[linearThenRise2].initialise ([] (float x) { return linearThenRise (x, 1.5f); }, 0.0f, 1.0f, 256);
    table[linearThenRise3].initialise ([] (float x) { return linearThenRise (x, 2.5f); }, 0.0f, 1.0f, 256);
    table[linearThenRise4].initialise ([] (float x) { return linearThenRise (x, 3.5f); }, 0.0f, 1.0f, 256);
    table[linearThenRise5].initialise ([] (float x) { return linearThenRise (x, 4.5f); }, 0.0f, 1.0f, 256);

    table[smoothstep].initialise ([] (float x) { return x * x * (3.0f - 2.0f * x); }, 0.0f, 1.0f, 128);

    table[exp300Rate].initialise ([ln300] (float x)
    {
        const auto e = static_cast<float> (std::exp (x * ln300));
        return 0.01f + 19.99f * (e - 1.0f) / 299.0f;
    }, 0.0f, 1.0f, 128);

    table[exp100].initialise ([ln100] (float x) { return static_cast<float> ((std::exp (x * ln100) - 1.0) / 99.0); }, 0.0f, 1.0f, 128);
}

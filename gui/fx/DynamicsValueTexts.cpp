/*
 * Turns parameter or curve values into unit-labelled text by scaling them and cutting with floor,
 * so a text shows the next step up only once the value has fully reached it.
 */
#include "gui/fx/DynamicsValueTexts.h"
#include "gui/fx/RackFxValueTexts.h"

#include <cmath>

namespace DynamicsValueTexts
{
namespace
{
// Where the shaped curve crosses 100 ms of attack, and 100 ms and 1 s of release.
constexpr double attackHundredths = 0.19815852682145715;
// Each limit is (limit - start) / span, here (100 - 10) / 1191.5 and (1000 - 10) / 1191.5, so
// these constants must change together with the time formulas below.
constexpr double releaseHundredths = 0.07553503986571548, releaseTenths = 0.8308854385228703;
const juce::String ratioUnit ("  :  1");

juce::String cut (double value, double steps)
{
    // The steps are parts per unit: with 10, a value of 123.47 becomes 123.4.
    return RackFxValueTexts::number (std::floor (value * steps) / steps);
}
}

juce::String compThreshold (double v)
{
    // The clamp keeps pow from giving NaN for a negative base. The cut works in hundredths of a
    // dB: v = 1 gives 600 / 100 = 6 dB.
    return RackFxValueTexts::number (std::floor (6600.0 * std::pow (juce::jmax (v, 0.0), 0.7) - 6000.0) / 100.0) + " dB";
}

juce::String gateThreshold (double v)
{
    return RackFxValueTexts::number (std::floor (6000.0 * (v - 1.0)) / 100.0) + " dB";
}

juce::String ratio (double curve)
{
    return RackFxValueTexts::number (std::floor (100.0 + 901.0 * curve) / 100.0) + ratioUnit;
}

juce::String gateRatio (double value, double curve)
{
    return value == 1.0 ? "Inf" + ratioUnit : ratio (curve);
}

juce::String attackTime (double curve)
{
    const double a = 1.0 + 499.6 * curve;
    return (curve < attackHundredths ? cut (a, 100.0) : cut (a, 10.0)) + " ms";
}

juce::String releaseTime (double curve)
{
    const double r = 10.0 + 1191.5 * curve;
    if (curve < releaseHundredths)
        return cut (r, 100.0) + " ms";
    if (curve < releaseTenths)
        return cut (r, 10.0) + " ms";
    return RackFxValueTexts::number (std::floor (r)) + " ms";
}

juce::String outputGain (double v)
{
    return RackFxValueTexts::number (std::floor (2400.0 * v - 1200.0) / 100.0) + " dB";
}

juce::String emphasis (double v)
{
    // Floor goes towards minus infinity: 0.499 gives -0.2 and is cut to -1, while 0.502 gives 0.4
    // and is cut to 0 with a plus sign.
    return (v > 0.5 ? "+" : "") + RackFxValueTexts::number (std::floor (200.0 * v - 100.0));
}
}

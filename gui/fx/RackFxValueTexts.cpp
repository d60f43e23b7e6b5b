#include "gui/fx/RackFxValueTexts.h"
#include "gui/ZuMidiFxPanelBase.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdio>

namespace RackFxValueTexts
{
namespace
{
constexpr double ln20 = 2.995732273553991, oneOver19 = 0.05263157894736842;
constexpr double hpScale = 4.094344562222101, hpBase = ln20;                       // 20 .. 1200 Hz
constexpr double lpScale = 3.6838669122903926, lpBase = 6.214608098422191;         // 500 .. 19900 Hz
}

juce::String number (double value)
{
    char buffer[32];
    std::snprintf (buffer, sizeof (buffer), "%.6g", value);
    juce::String text (buffer);
    return text == "-0" ? juce::String ("0") : text;
}

juce::String delayTime (double value, int syncItemIndex, double minSeconds, double maxSeconds)
{
    if (syncItemIndex >= 1)
    {
        juce::String text;
        ZuMidiFxPanelBase::getSyncedDelayTimeStr (text, juce::jmin (syncItemIndex, 3) - 1, value);
        return text;
    }
    const double e = juce::dsp::FastMathApproximations::exp (value * ln20);
    const double seconds = minSeconds + (e - 1.0) * ((maxSeconds - minSeconds) * oneOver19);
    return number (std::floor (seconds * 100000.0) * 0.01) + " ms";
}

juce::String offset (double value)
{
    const double n = std::floor ((666.0 * value - 333.0) * 0.1);
    return (value > 0.5 ? "+" : "") + number (n) + "%";
}

juce::String percent (double value)
{
    return juce::String ((int) std::nearbyint (100.0 * value)) + " %";
}

juce::String frequency (double f)
{
    if (f < 100.0)
        return number (std::trunc (100.0 * f) * 0.01) + " Hz";
    if (f < 1000.0)
        return number (std::trunc (10.0 * f) * 0.1) + " Hz";
    return number (std::trunc (0.1 * f) * 0.01) + " kHz";
}

juce::String mix (double value)
{
    const int wet = (int) std::nearbyint (100.0 * value);
    return juce::String (100 - wet) + " / " + juce::String (wet);
}

double delayHighPassHz (double value) { return std::exp (hpScale * value + hpBase); }
double delayLowPassHz (double value)  { return std::exp (lpScale * value + lpBase); }

juce::String utilityGain (double value)
{
    const auto k = (float) std::floor (240.0 * value - 120.0);
    return (value > 0.5 ? "+" : "") + number ((double) (k * 0.1f)) + " dB";
}

juce::String utilityPan (double value)
{
    return (value > 0.5 ? "+" : "") + number (std::floor (200.0 * value - 100.0));
}

juce::String utilityWidth (double value)
{
    return juce::String ((int) std::nearbyint (200.0 * value)) + " %";
}

juce::String scopeZoom (double value)
{
    return "x" + number (std::floor (value * 100.0) * 0.01);
}
}

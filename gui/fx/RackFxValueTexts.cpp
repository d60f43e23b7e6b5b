/*
 * Turns parameter values into the texts shown in effect boxes, and into the frequencies behind
 * some of them. Most texts scale the value, cut or round it to the shown step, and pass it through
 * number(), which drops trailing zeros. Frequency laws are exponentials, so equal steps of the
 * value give equal ratios. The delay texts ask the engines for their times instead of repeating
 * the law here. No function keeps any state.
 */
#include "gui/fx/RackFxValueTexts.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "fx/ZuRackFx_DelayEngine.h"
#include "fx/ZuRackFx_DualCombEngine.h"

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
    // A tiny negative or a negative zero prints as "-0", which would show a sign on nothing.
    return text == "-0" ? juce::String ("0") : text;
}

juce::String delayTime (double value, int syncItemIndex, float invTempo)
{
    // Item 0 and below mean free time, and items above 3 count as 3. The note functions number
    // from 0, hence syncMode - 1 below.
    const int syncMode = syncItemIndex >= 1 ? juce::jmin (syncItemIndex, 3) : 0;
    // The engine's own law, so the text is the time that sounds.
    const double seconds = ZuRackFx_DelayEngine::playedTime (syncMode, (float) value, invTempo);

    if (syncMode > 0)
    {
        // A note name only while the engine plays that note; a note it holds at 30 ms or 1 s
        // would name a length that is never heard.
        const float note = ZuRackFx_ProcBase::getSyncedDelayTime (syncMode - 1, juce::jlimit (0.0f, 1.0f, (float) value), invTempo);
        // Exact comparison is meant: any limiting by the engine makes the two times differ, and
        // the text falls through to milliseconds.
        if ((double) note == seconds)
        {
            juce::String text;
            ZuMidiFxPanelBase::getSyncedDelayTimeStr (text, syncMode - 1, value);
            return text;
        }
    }
    return number (std::round (seconds * 100000.0) * 0.01) + " ms";
}

juce::String offset (double value)
{
    // Floor makes the ends uneven: 0 gives floor (-33.3) = -34, 1 gives floor (33.3) = 33.
    const double n = std::floor ((666.0 * value - 333.0) * 0.1);
    return (value > 0.5 ? "+" : "") + number (n) + "%";
}

juce::String percent (double value)
{
    return juce::String ((int) std::nearbyint (100.0 * value)) + " %";
}

juce::String frequency (double f)
{
    // Cutting keeps a value inside its unit: 999.96 shows as 999.9 Hz, not 1000 Hz, and 1234.5 as
    // 1.23 kHz.
    if (f < 100.0)
        return number (std::trunc (100.0 * f) * 0.01) + " Hz";
    if (f < 1000.0)
        return number (std::trunc (10.0 * f) * 0.1) + " Hz";
    return number (std::trunc (0.1 * f) * 0.01) + " kHz";
}

juce::String mix (double value)
{
    // Dry is taken from the rounded wet share, so the two add up to 100: 0.333 gives "67 / 33".
    const int wet = (int) std::nearbyint (100.0 * value);
    return juce::String (100 - wet) + " / " + juce::String (wet);
}

double delayHighPassHz (double value) { return std::exp (hpScale * value + hpBase); }
double delayLowPassHz (double value)  { return std::exp (lpScale * value + lpBase); }

juce::String utilityGain (double value)
{
    // Counts whole tenths of a dB: 0.25 gives -60, shown as "-6 dB".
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

juce::String modRate (double value)
{
    const double r = std::exp (value * 4.605170185988092 - ln20);
    // The factor just over 100 keeps a rate that computes slightly under a hundredth from being
    // cut to the one below: 0.05 gives 5.005, then 5, then "0.05 Hz".
    return number (std::trunc (r * 100.1) * 0.01) + " Hz";
}

juce::String bitDepth (double value)
{
    // nearbyint sends ties to the even number in the default rounding mode, so 1 gives 14.5, then
    // 14, and the top is 16 bits, not 17.
    return juce::String ((int) std::nearbyint (14.5 * value) + 2) + " Bit";
}

double crusherLowPassHz (double value) { return std::exp (value * 3.6376387899203397 + lpBase); }

juce::String semitones (double value)
{
    return (value > 0.0 ? "+" : "") + juce::String ((int) std::nearbyint (value)) + " st";
}

juce::String cents (double value)
{
    return (value > 0.0 ? "+" : "") + juce::String ((int) std::nearbyint (100.0 * value)) + " cent";
}

juce::String grainLength (double value)
{
    return juce::String ((int) std::nearbyint (75.0 * value + 15.0)) + " ms";
}

double grainLowPassHz (double value) { return std::exp (3.4657984008466833 * value + lpBase); }

double svfCutoffHz (double value) { return std::exp (6.679599185844383 * value + 3.2188758248682006); }

juce::String svfEnvDepth (double value)
{
    // Floor moves negative depths away from zero: -0.005 shows as "-1 %", while 0.005 shows as "+0
    // %".
    return (value > 0.0 ? "+" : "") + juce::String ((int) std::floor (value * 100.0)) + " %";
}

juce::String flooredHundred (double value) { return juce::String ((int) std::floor (value * 100.0)); }

double timeCurve (double value)
{
    // The fast exponential is accurate only over a limited range; the clamp holds its argument
    // between 0 and ln 20, about 3.
    const double v = juce::jlimit (0.0, 1.0, value);
    return (juce::dsp::FastMathApproximations::exp (v * ln20) - 1.0) * oneOver19;
}

juce::String attackTime (double e)
{
    const double t = 100.1 * e + 0.1;
    // The threshold is the curve value at which t reaches 100 ms; from there one decimal is shown
    // instead of two. A curve value of 0.25 gives 25.125, shown as "25.12 ms".
    const double shown = e < 0.998001998001998 ? std::floor (t * 100.0) * 0.01 : std::floor (t * 10.0) * 0.1;
    return number (shown) + " ms";
}

juce::String releaseTime (double e)
{
    const double t = 599.7 * e + 1.0;
    const double shown = e < 0.1650825412706353 ? std::floor (t * 100.0) * 0.01 : std::floor (t * 10.0) * 0.1;
    return number (shown) + " ms";
}

juce::String vowel (double value)
{
    static const char* const names[] { "A", "E", "I", "O", "U" };
    // With 4.99 instead of 5, a value of 1 still falls on index 4; the clamp covers values outside
    // 0..1.
    return names[juce::jlimit (0, 4, (int) std::floor (4.99 * value))];
}

juce::String flooredPercent (double value) { return flooredHundred (value) + " %"; }

juce::String formantGain (double value) { return number (std::floor (value * 120.0) * 0.1) + " dB"; }

juce::String eqGain (double value) { return number (std::floor (120.0 * value) * 0.1) + "dB"; }

// The bands run from 25 to about 500 Hz, 220 to about 5500 Hz, and 1500 to about 16000 Hz.
double eqLowFreqHz (double value)  { return std::exp (2.9959322535566577 * value + 3.2188758248682006); }
double eqMidFreqHz (double value)  { return std::exp (3.2190394478448665 * value + 5.393627546352362); }
double eqHighFreqHz (double value) { return std::exp (2.367179862549645 * value + 7.313220387090301); }

namespace
{
juce::String cutoffHz (double f)
{
    if (f < 100.0)
        return number (std::trunc (10.0 * f) * (double) 0.1f) + "Hz";
    return juce::String ((juce::int64) f) + "Hz";
}
}

juce::String eqHighPass (double value)
{
    // Only an exact 0 is off; the smallest value above it already shows 20 Hz, rising to about 350
    // Hz. The low-pass mirrors this with an exact 1.
    return value == 0.0 ? juce::String ("OFF") : cutoffHz (std::exp (2.862486554406629 * value + ln20));
}

juce::String eqLowPass (double value)
{
    return value == 1.0 ? juce::String ("OFF") : cutoffHz (std::exp (2.351375257163477 * value + 7.600902459542082));
}

juce::String combRate (double value)
{
    // The exponential runs from 1 to 32, so the rate runs from 0.1 to 0.1 + 0.6419 * 31 = 20 Hz;
    // 0.5 gives "3.08 Hz".
    const double r = 0.1 + 0.6419354838709677 * (std::exp (3.4657359027997265 * value) - 1.0);
    return number (std::floor (100.0 * r) * 0.01) + " Hz";
}

juce::String combDelay (double value) { return number (std::floor (300.0 * value) * 0.01) + " ms"; }

juce::String signedHundred (double value)
{
    return (value > 0.0 ? "+" : "") + juce::String ((int) std::nearbyint (100.0 * value));
}

juce::String dualCombDelay (double value, bool longRange)
{
    // The engine's own law and ranges, so the text is the time that sounds.
    const double t = ZuRackFx_DualCombEngine::baseTime ((float) value, longRange);
    return number (std::floor (t * 100000.0) * 0.01) + " ms";
}

juce::String tone (double value)
{
    // The centre splits the scale: 0.75 gives "+50", 0.25 gives "-50", and an exact 0.5 a plain
    // "0".
    if (value > 0.5)
        return "+" + juce::String ((int) std::nearbyint ((value - 0.5) * 200.0));
    if (value < 0.5)
        return juce::String ((int) std::nearbyint ((2.0 * value - 1.0) * 100.0));
    return "0";
}

juce::String scopeZoom (double value)
{
    return "x" + number (std::floor (value * 100.0) * 0.01);
}
}

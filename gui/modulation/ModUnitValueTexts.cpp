/*
 * Turns slider values into the short texts shown on knobs. Rate texts choose by sync mode between
 * a frequency in hertz and a tempo division; the others scale the value and round it down. No
 * function keeps state between calls.
 */
#include "gui/modulation/ModUnitValueTexts.h"

#include "dsp/VantorTables.h"

#include <array>
#include <cmath>

namespace ModUnitValueTexts
{
namespace
{
const std::array<const char*, 11> divisions { "16/1", "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
constexpr double divisionSteps = 10.9;
constexpr int rateNumberWidth = 5;          // numbers are padded so the unit stays in place
constexpr double timeExponent = 6.1, timeScale = 1000100.0;   // hundredths of a millisecond
constexpr double oneSecond = 100000.0;
}

juce::String freeRateText (double value)
{
    // The tables live as long as some SharedResourcePointer to them exists. If nothing else holds
    // one, each call builds and frees them again.
    juce::SharedResourcePointer<VantorTables> tables;
    const double curve = tables->table[VantorTables::exp300] ((float) value);
    // Whole hundredths of a hertz: a curve value of 0 gives 0.01 and a curve value of 1 gives 20.
    const double hertz = std::floor (1.0 + 1999.0 * curve) * 0.01;
    auto text = juce::String (hertz);
    while (text.length() < rateNumberWidth)
        text << ' ';
    return text + "Hz";
}

juce::String syncedRateText (double rate, int syncMode)
{
    const int index = juce::jlimit (0, (int) divisions.size() - 1, (int) (rate * divisionSteps));
    juce::String text (divisions[(size_t) index]);
    if (syncMode == 2)
        text << "T";
    else if (syncMode == 3)
        text << "D";
    return text;
}

juce::String rateValueText (double value, int syncMode, double rateSliderValue)
{
    // The two values are not interchangeable: the free text uses the value being shown, the synced
    // text the rate slider's own.
    return syncMode <= 0 ? freeRateText (value) : syncedRateText (rateSliderValue, syncMode);
}

juce::String stepRateText (double value, int syncMode, double rateSliderValue, int mode)
{
    if (syncMode > 0)
        return syncedRateText (rateSliderValue, syncMode);

    // Hundredths of a hertz along 108^v (sequencer) or 128^v (envelope, one hundredth above 0).
    juce::String text;
    // Rounds to the nearest hundredth: 0 gives 0 Hz, 0.5 gives 0.88 Hz and 1 gives 10 Hz. The
    // envelope branch below adds a whole hundredth instead, so its 0 gives 0.01 Hz.
    if (mode == 0)
        text = juce::String (0.01 * std::floor (9.342056074766354 * (std::exp (4.68213122712422 * value) - 1.0) + 0.5));
    else if (mode == 1)
        text = juce::String (0.01 * std::floor (7.086614173228346 * (std::exp (4.852030263919617 * value) - 1.0) + 1.0));
    while (text.length() < rateNumberWidth)
        text << ' ';
    return text + "Hz";
}

juce::String percentText (double value)
{
    return juce::String ((int) std::floor (100.0 * value)) + "%";
}

juce::String signedOffsetText (double value)
{
    // Rounding is downwards on both sides of the centre: 0.123 gives -75.4, shown as -76.
    const int n = (int) std::floor (200.0 * value - 100.0);
    return (value > 0.5 ? "+" : "") + juce::String (n);
}

juce::String modTimeText (double value)
{
    // Counts hundredths of a millisecond: 0.5 gives 14580, shown as 145.8 ms, and 1 gives 1000100,
    // which is past one second and is cut to 10 seconds.
    const double t = std::floor (std::pow (value, timeExponent) * timeScale);
    const double ms = 0.01 * t;
    if (t < oneSecond)
        return juce::String (ms) + " ms";
    return juce::String (std::floor (ms * 0.1) * 0.01) + " sec";
}

juce::String levelText (double value)
{
    return juce::String ((int) std::floor (100.0 * value));
}
}

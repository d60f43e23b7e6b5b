#pragma once

#include <juce_core/juce_core.h>

/** The value texts of the vector section's centre panel: the XY boxes, the path times and
    multipliers, and the rotary motion's phase, speed, speed multiplier and width. Every value
    is the control's 0..1; numbers are written as a double is by default (at most six
    significant digits, no trailing zeros) after truncation. Non-finite values read as 0. */
struct VecCenterValueTexts
{
    /** XY box: -100 .. +100, rounded half away from zero, "+" above the middle. */
    static juce::String xyText (double v);
    /** Path time, 1 ms .. 1000 ms in tenths along the path-time curve; `spaced` puts a space
        before "ms" (the global row) or none (the segment rows). */
    static juce::String pathTimeText (double v, bool spaced);
    /** Path-time multiplier x1 .. x30 in hundredths, after "x " or "x". */
    static juce::String pathMulText (double v, bool spaced);
    /** Rotary start phase: "Rnd" at exactly 0, else whole degrees 0..360. */
    static juce::String rotPhaseText (double v);
    /** Rotary speed multiplier "x 1" .. "x 20" in hundredths. */
    static juce::String rotSpeedMulText (double v);
    /** Rotary speed 0.01 .. 1 Hz in thousandths; the number is padded to five characters so
        the unit always stands at the sixth. */
    static juce::String rotSpeedText (double v);
    /** Rotary width: whole percent 0..100, no unit. */
    static juce::String rotWidthText (double v);

    /** The path-time curve in milliseconds x 10 (10 .. about 10000.6) at v, clamped to 0..1. */
    static double pathTimeCurve (double v);
};

#pragma once

#include <juce_core/juce_core.h>

/** Value texts of the modulation effects' panels (chorus, flanger, phaser, tremolo/panner). Each
    takes the parameter's value, 0..1 unless said otherwise. */
namespace ModFxValueTexts
{
/** The chorus LFO, 0.31 .. about 2.8 Hz along the fast exponential, cut to hundredths. */
juce::String chorusRate (double value);

/** The flanger LFO as the box shows it (0.05 .. 20.009 Hz) and as the header shows it, which
    uses the engine's own span (0.05 .. 20 Hz); both are cut to hundredths, so they can differ in
    the last digit. */
juce::String flangerRate (double value);
juce::String flangerHeaderRate (double value);
/** Sweep depth 10 .. 100 %, and the base delay 1 .. 5 ms cut to hundredths. */
juce::String flangerDepth (double value);
juce::String flangerOffset (double value);
/** Feedback -1..1 as -100 .. +100, a "+" for any value above 0 ("+0" for 0.004). */
juce::String flangerFeedback (double value);

/** The shared LFO curve of the phaser and the tremolo/panner, about 0.051 .. 20 Hz. */
double lfoRateHz (double value);
/** The phaser's centre frequency, just under 80 .. 6501 Hz. */
double phaserCentreHz (double value);

/** round (100 v) without a unit. */
juce::String plainHundred (double value);

/** The tremolo/panner's rate: Hz for sync item 0 ("Free"), otherwise the note value of items
    1 "Note", 2 "Trip" and 3 "Dot", longest note at value 0. */
juce::String trePanRate (double value, int syncItemIndex);
}

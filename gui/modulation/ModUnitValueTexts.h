#pragma once

#include <juce_core/juce_core.h>

/** The value texts of the modulation-unit knobs (LFO, sample-and-hold, step sequencer). Each
    maps a slider value 0..1 to the text its knob shows; panels install them as the slider's
    textFromValueFunction after binding it. */
namespace ModUnitValueTexts
{
    /** Rate 0.01..20 Hz along the modulation-rate curve: "0.22 Hz", "1.1  Hz", "11.28Hz". */
    juce::String freeRateText (double value);
    /** Tempo division of a rate for sync mode 1 (note), 2 (triplet, "T") or 3 (dotted, "D"). */
    juce::String syncedRateText (double rate, int syncMode);
    /** freeRateText while the sync mode is 0 (free) or -1 (none chosen), else syncedRateText of
        the rate slider's value. */
    juce::String rateValueText (double value, int syncMode, double rateSliderValue);
    /** The step-sequencer rate: synced as rateValueText; free-running in mode 0 (step
        sequencer, 0..10 Hz) or mode 1 (envelope, 0.01..9 Hz); no number in mode 2. */
    juce::String stepRateText (double value, int syncMode, double rateSliderValue, int mode);
    juce::String percentText (double value);          ///< "25%"
    juce::String signedOffsetText (double value);     ///< "-50", "0", "+50"
    juce::String modTimeText (double value);          ///< "145.8 ms", "1.72 sec"
    juce::String levelText (double value);            ///< "0" .. "100"
}

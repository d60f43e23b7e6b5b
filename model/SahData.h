#pragma once

#include "model/ZuDataModelBase.h"
#include "model/RelaxedAtomic.h"
#include <juce_data_structures/juce_data_structures.h>
#include <atomic>

/** Parameter mirror of the sample-and-hold unit, read by the S&H engines and the S&H panel,
    plus the value the S&H display shows. */
class SahData : public ZuDataModelBase
{
public:
    SahData() = default;

    /** Clears `ids` and lists the 14 "sah_" IDs in decoding order. */
    void createParamMap() override;

    /** Stores one parameter change; a position outside the ID list or a non-finite value changes nothing.
        Safe on the audio thread: no allocation, no lock. */
    void setParamValAt (int position, float value) override;

    RelaxedAtomic<bool> sah_onoff { true };     // unit on
    RelaxedAtomic<int> sah_mode { 0 };          // type 0-1
    RelaxedAtomic<int> sah_source { 0 };        // source 0-9
    RelaxedAtomic<int> sah_trig { 0 };          // mode menu 0-1
    RelaxedAtomic<bool> sah_bipolar { false };  // output -1..1 instead of 0..1
    RelaxedAtomic<bool> sah_oneshot { false };  // one-shot
    RelaxedAtomic<int> sah_sync { 0 };          // sync mode 0-3
    RelaxedAtomic<float> sah_rate { 0.0f };     // rate 0..1
    RelaxedAtomic<float> sah_offset { 0.5f };   // offset 0..1
    RelaxedAtomic<float> sah_fade { 0.0f };     // fade-in 0..1
    RelaxedAtomic<float> sah_delay { 0.0f };    // delay 0..1
    RelaxedAtomic<float> sah_smth { 0.0f };     // smoothing 0..1
    RelaxedAtomic<float> sah_lev { 1.0f };      // level 0..1
    RelaxedAtomic<bool> sah_retrig { false };   // restart on note start

    std::atomic<float> displayValue { 0.0f };   // latest S&H output 0..1 for the display; written on the audio thread

    /** Raised when the bipolar switch is stored: the modulation slots show their source's polarity.
        Processor timer 12 clears it and refreshes the modulation displays. */
    std::atomic<bool> modDisplayChanged { false };
};

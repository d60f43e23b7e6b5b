#pragma once

#include "model/RelaxedAtomic.h"
#include <juce_core/juce_core.h>
#include <array>
#include <atomic>
#include <vector>

/** Parameter mirror of the two LFOs, read by the global and per-voice LFO engines and the LFO
    panels, plus the hand-off that shows the LFOs' running phase in the editor.

    It follows the data-model contract without a base class: the processor's router calls
    setParamValAt with the position it resolved for the ID. Parameter fields are relaxed
    atomics written by the thread that changed the parameter and read by the engines on the
    audio thread. */
class LfoData
{
public:
    static constexpr int numUnits = 4;          // records; only LFO 1 and 2 have parameters
    static constexpr int idsPerUnit = 16;       // IDs listed per record
    static constexpr int traceCapacity = 256;   // phases one recorded block may hold without reallocating

    /** One LFO; "N" in a name stands for the LFO number of the record. */
    struct LfoUnitData
    {
        LfoUnitData() { phaseTrace.reserve (traceCapacity); }

        RelaxedAtomic<bool> lfoN_onoff { true };     // LFO on
        RelaxedAtomic<int> lfoN_wave { 0 };          // waveform 0-7
        RelaxedAtomic<int> lfoN_trig { 0 };          // mode menu 0 poly, 1 mono
        RelaxedAtomic<bool> lfoN_bipolar { false };  // output -1..1 instead of 0..1
        RelaxedAtomic<bool> lfoN_oneshot { false };  // stop after one cycle
        RelaxedAtomic<int> lfoN_sync { 0 };          // 0 free running, 1-3 tempo-synced variants
        RelaxedAtomic<bool> lfoN_inv { false };      // inverted
        RelaxedAtomic<bool> lfoN_squ { false };      // squared
        RelaxedAtomic<bool> lfoN_sat { false };      // saturated
        RelaxedAtomic<float> lfoN_rate { 0.0f };     // rate 0..1
        RelaxedAtomic<float> lfoN_ph { 0.0f };       // start phase 0..1
        RelaxedAtomic<float> lfoN_offset { 0.5f };   // offset 0..1, 0.5 none
        RelaxedAtomic<float> lfoN_delay { 0.0f };    // retrigger delay 0..1
        RelaxedAtomic<float> lfoN_fade { 0.0f };     // retrigger fade-in 0..1
        RelaxedAtomic<float> lfoN_lev { 1.0f };      // level 0..1
        RelaxedAtomic<bool> lfoN_retrig { false };   // restart on note start

        /** Phases 0..1 recorded during one block for the editor's overlay. Written on the audio
            thread only while `traceReady` is false, read by the editor only while it is true;
            capacity is reserved up front so recording never reallocates. */
        std::vector<float> phaseTrace;
        std::atomic<bool> traceReady { false };   // `phaseTrace` holds a finished block's phases
    };

    LfoData() = default;

    /** Clears `ids` and lists "lfo" + N + suffix for N = 1..4 in decoding order (64 IDs). */
    void createParamMap();

    /** Stores the value through setParamVal when `id` is one of the model's IDs. */
    bool isContain (const juce::String& id, float value);

    /** Stores one parameter change; a position outside the ID list or a non-finite value changes nothing.
        Safe on the audio thread: no allocation, no lock. */
    void setParamVal (const juce::String& id, float value)  { setParamValAt (ids.indexOf (id), value); }

    /** The same store for the ID at `position` in `ids`; any other position changes nothing. */
    void setParamValAt (int position, float value);

    std::array<LfoUnitData, numUnits> lfoUnits;     // index n is LFO n + 1
    juce::StringArray ids;                          // the parameter IDs, in decoding order
    std::atomic<bool> traceRecording { false };     // the LFO engines append phases while set
    /** Raised by every store of a "Bipolar" switch: the slot knobs fed by an LFO redraw their
        polarity; the processor's display poll clears it. */
    std::atomic<bool> modDisplayChanged { false };

private:
    JUCE_DECLARE_NON_COPYABLE (LfoData)
};

#pragma once

#include "model/ZuDataModelBase.h"
#include "model/RelaxedAtomic.h"
#include <array>
#include <atomic>
#include <vector>

/** Parameter mirror of the three step-sequencer / multi-point-envelope units SEQMENV1-3: the
    shared play controls, the 32 step values and, for the envelope mode, the envelope shape as a
    table the editor renders from the user's points. Also the hand-off through which the engines
    show their running position in the editor.

    Envelope tables live in fixed storage that is never reallocated. A writer (the envelope
    editor through storeEnvTable, the state loader) fills both tables of a unit and only then
    advances `tableVersion` with release ordering; an envelope engine loads `tableVersion`
    (acquire) first and copies `envTable` when the number differs from its own copy. A write
    that overlaps such a copy advances the version again afterwards, so the engine takes the
    finished table on its next check. */
class StepSeqData : public ZuDataModelBase
{
public:
    static constexpr int numUnits = 3;          // units; createParamMap lists this many
    static constexpr int envTableSize = 1024;   // entries of each envelope table
    static constexpr int numSteps = 32;         // step values per unit
    static constexpr int idsPerUnit = 50;       // IDs listed per unit
    static constexpr int traceCapacity = 256;   // positions one recorded block may hold without reallocating
    static constexpr float minTableValue = 1.0e-8f;   // smallest value a restored table holds

    /** One unit; "N" in a name stands for the unit number of the record. */
    struct SeqUnitData
    {
        SeqUnitData();

        RelaxedAtomic<bool> stepseqmenvN_onoff { true };           // unit on
        RelaxedAtomic<int> stepseqmenvN_trig { 0 };                // mode menu 0-1
        RelaxedAtomic<bool> stepseqmenvN_bipolar { false };        // output -1..1 instead of 0..1
        RelaxedAtomic<bool> stepseqmenvN_oneshot { false };        // one pass only
        RelaxedAtomic<bool> stepseqmenvN_sustainonoff { false };   // envelope holds at the sustain position
        RelaxedAtomic<float> stepseqmenvN_sustainpos { 0.5f };     // sustain position 0..1
        RelaxedAtomic<int> stepseqmenvN_dir { 0 };                 // direction 0-5
        RelaxedAtomic<int> stepseqmenvN_strt { 0 };                // start step 0-31
        RelaxedAtomic<int> stepseqmenvN_end { 15 };                // end step 0-31
        RelaxedAtomic<int> stepseqmenvN_sync { 0 };                // sync mode 0-3
        RelaxedAtomic<float> stepseqmenvN_rate { 0.0f };           // rate 0..1
        RelaxedAtomic<float> stepseqmenvN_gate { 1.0f };           // gate length; no catalogue parameter feeds it
        RelaxedAtomic<float> stepseqmenvN_shuffle { 0.0f };        // shuffle 0..1
        RelaxedAtomic<float> stepseqmenvN_delay { 0.0f };          // delay 0..1
        RelaxedAtomic<float> stepseqmenvN_fade { 0.0f };           // fade-in 0..1
        RelaxedAtomic<float> stepseqmenvN_smth { 0.0f };           // smoothing 0..1
        RelaxedAtomic<bool> stepseqmenvN_retrig { false };         // restart on note start
        std::array<RelaxedAtomic<float>, numSteps> stepValues {};  // element K-1 holds step K, 0..1

        std::array<RelaxedAtomic<float>, envTableSize> envTable {};   // shape the envelope engines play, 1e-8..1
        std::array<float, envTableSize> envTableSaved {};   // the same shape, the copy written to the state
        std::atomic<int> tableVersion { 0 };                // advanced after both tables are complete

        /** Positions recorded during one block: step indices of the step-sequencer engines and
            envelope positions 0..1 of the envelope engines. Written on the audio thread only
            while `traceReady` is false; capacity is reserved so recording never reallocates. */
        std::vector<int> stepTrace;
        std::vector<float> envTrace;
    };

    /** Every envelope table starts at the smallest value a restored one holds, so a fresh
        instance's saved state restores to the same document. */
    StepSeqData();

    /** Clears `ids` and lists the 50 IDs of each unit in decoding order (150 IDs). */
    void createParamMap() override;

    /** Stores one parameter change; a position outside the ID list or a non-finite value changes nothing.
        Safe on the audio thread: no allocation, no lock. */
    void setParamValAt (int position, float value) override;

    /** Text form of unit n's saved table: its 4096 bytes (little-endian floats) as the
        framework's size-prefixed base-64. Throws std::out_of_range for n outside 0-2. */
    juce::String getMpEnvTabelStateAsString (int n) const;

    /** Restores unit n's tables from a text made by getMpEnvTabelStateAsString, each value
        limited to 1e-8..1 (NaN becomes 1), and advances the table version so running engines
        take the shape. An empty text changes nothing. A text that is damaged or holds less than
        a whole table is refused and the tables stay as they are; returns whether it was taken.
        Throws std::out_of_range for n outside 0-2 (message thread). */
    bool setMpEnvTableStateFromString (const juce::String& text, int n);

    /** The envelope editor's hand-off: copies `numValues` values into unit n's envelope table
        and its saved copy, then advances the version. Does nothing and returns false unless
        `numValues` equals envTableSize. Throws std::out_of_range for n outside 0-2. */
    bool storeEnvTable (int n, const float* values, int numValues);

    std::array<SeqUnitData, numUnits> seqUnits;     // index n is unit n + 1
    std::atomic<bool> traceReady { false };         // the traces hold a finished block's positions
    std::atomic<bool> traceRecording { false };     // the engines append to the traces while set

    /** Raised when a bipolar switch is stored: the modulation slots show their source's polarity.
        Processor timer 12 clears it and refreshes the modulation displays. */
    std::atomic<bool> modDisplayChanged { false };
};

#pragma once

#include "model/MidiFxDataModelBase.h"
#include "model/RelaxedAtomic.h"
#include <array>
#include <atomic>
#include <cstdint>

/** Parameter mirror of the arpeggiator: the unit's power switch and two independent layers,
    each a complete arpeggiator with its own clock, pattern, key range, eight 32-step lanes and
    a 32 x 4 note grid for its second mode.

    Parameter fields are written by the parameter listener on the message thread and read by
    the audio thread without locks, so they are relaxed atomics. The change flags, the step
    indicator and the held-note display cross threads in both directions and are atomics. */
class MidiFxArpData : public MidiFxDataModelBase
{
public:
    static constexpr int numLayers = 2;
    static constexpr int numSteps = 32;
    static constexpr int numGridNotes = 4;
    static constexpr int idsPerLayer = 273;
    static constexpr int numIds = 1 + numLayers * idsPerLayer;   // 547

    /** Everything one layer plays from. Values are stored converted (see the comments). */
    struct ArpLayerSettings
    {
        RelaxedAtomic<bool> onoff { false };     // the layer runs
        RelaxedAtomic<bool> hold { false };      // released keys stay latched
        RelaxedAtomic<int> host { 1 };           // clock source: 0 free rate, 1 tempo, 2 host position
        RelaxedAtomic<int> arpmode { 0 };        // 0 pattern over held notes, 1 note grid
        RelaxedAtomic<int> mode { 0 };           // pattern number 0..12
        RelaxedAtomic<int> spd { 7 };            // synced step-length index 0..29 (7 = 1/16)
        RelaxedAtomic<float> rate { 0.5f };      // free clock rate, 0..1 on the exponential curve
        RelaxedAtomic<int> size { 16 };          // number of steps, 2..32
        RelaxedAtomic<float> oct { 1.0f };       // number of octaves the pattern spans, 1..4
        RelaxedAtomic<int> ptchshift { 0 };      // semitones added to the output, -24..24
        RelaxedAtomic<float> velin { 0.0f };     // 0..1: how far input velocity scales step velocity
        RelaxedAtomic<float> gate { 1.0f };      // global gate, 0..1
        RelaxedAtomic<float> shuffle { 0.0f };   // -1..1
        RelaxedAtomic<int> inlow { 0 };          // lowest key taken, 0..127
        RelaxedAtomic<int> inhigh { 127 };       // highest key taken, 0..127 (may lie below inlow)
        RelaxedAtomic<int> snap { 0 };           // 0..3, kept for unit presets only
        RelaxedAtomic<int> mode2note { 0 };      // 0..7, kept for unit presets only

        std::atomic<int> curStep { -1 };            // last played step 0..31, -1 idle; engine writes, panel reads
        std::atomic<bool> patternChanged { false }; // set when `mode` is written; the engine clears it
        std::atomic<bool> holdChanged { false };    // set when `hold` is written; the engine clears it
        std::atomic<bool> rangeChanged { false };   // set when `inlow`/`inhigh` is written; the engine clears it

        RelaxedAtomic<float> pitch[numSteps] {};    // semitones per step, -12..12
        RelaxedAtomic<bool> steponoff[numSteps] {}; // step plays
        RelaxedAtomic<bool> stepslide[numSteps] {}; // step slides into the next
        RelaxedAtomic<float> stepvel[numSteps] {};  // velocity per step, 0..1
        RelaxedAtomic<float> stepgate[numSteps] {}; // gate length per step, 0..1
        RelaxedAtomic<float> stepoct[numSteps] {};  // octave offset per step, -2..2
        RelaxedAtomic<float> stepprob[numSteps] {}; // playing probability per step, 0..1
        RelaxedAtomic<float> stepmod[numSteps] {};  // modulation value per step, 0..1

        /** Note grid of the second mode: one word per step, bit k = play the (k+1)-th lowest
            held note. A word is written whole, so the engine never sees a half-written step. */
        std::atomic<std::uint32_t> grid[numSteps] {};

        std::atomic<int> heldDisplay[numGridNotes] { -1, -1, -1, -1 };  // lowest held keys, ascending; -1 = none
        std::atomic<int> heldDisplayCount { 0 };    // valid entries of heldDisplay, 0..4
        std::atomic<bool> displayChanged { false }; // engine sets after rewriting heldDisplay; panel clears

        juce::ValueTree layerTree;      // this layer's child of the unit tree

        ArpLayerSettings();
    };

    MidiFxArpData();

    /** Creates the unit tree with one child per layer and the 547-entry ID list. */
    void createParamMap() override;

    /** Stores a value by the position of its ID in the list; other positions and non-finite values
        change nothing. Allocates nothing. */
    void setParamValAt (int position, float value) override;

    /** Writes the stored (converted) values and the note grids into the layer trees. */
    void updateVtState() override;

    /** Writes one step's four grid flags of a layer (0 or 1); out-of-range layers or steps
        are ignored. Message thread. */
    void setGridStep (int layer, int step, const std::array<bool, numGridNotes>& flags);

    /** The four grid flags of one step; all false for an out-of-range layer or step. */
    std::array<bool, numGridNotes> getGridStep (int layer, int step) const;

    /** Takes both layers' grids from the processor's "arp_master" tree (children "arp_unit1",
        "arp_unit2", each with "step1".."step32" holding "note1".."note4"). A missing unit, step
        or property reads as off. Message thread. */
    void setGridsFromTree (const juce::ValueTree& arpMasterTree);

    /** Audio thread: replaces a layer's held-note display by up to four notes (ascending)
        and raises its `displayChanged`. Copies under `modelLock` but never waits for it:
        returns false, changing nothing, while the panel holds the lock, so the caller
        retries in a later block. */
    bool publishHeldDisplay (int layer, const int* notes, int count) noexcept;

    /** Message thread: copies a layer's held-note display under `modelLock` and returns the
        number of valid entries (0..4); 0 for an out-of-range layer. */
    int readHeldDisplay (int layer, std::array<int, numGridNotes>& notes) const;

    std::array<ArpLayerSettings, numLayers> layers;   // index 0 = layer 1, 1 = layer 2
    float hostPpqPosition = -1.0f;          // host position in beats, -1 while stopped; written by the block path
    bool transportStopped[2] { false, false }; // per layer: the host stopped; the layer's processing consumes it
    juce::CriticalSection gridLock;         // serialises grid writers; the engine reads without it
};

#pragma once

#include <atomic>
#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the tremolo/auto-pan (type 23) and its display hand-off. Records are
    numbered in ID-list order: rate 0, right phase distance 1, start position 2, shape 3,
    depth 4. The processor keeps the base's tempo fields current for this model. */
class FxTrePanData : public FxDataModelBase
{
public:
    FxTrePanData() = default;

    void createParamMap() override;

    RelaxedAtomic<int> wave { 0 };    // 0 sine, 1 triangle, 2 saw
    RelaxedAtomic<int> sync { 0 };    // 0 free Hz, 1 note values, 2 x 0.666667, 3 x 1.5
    FxModParam rate;                        // 0..1 -> 0.05..20 Hz free, or a note value
    FxModParam rightPhase;                  // right channel's lead, cycles 0..1
    FxModParam startPos;                    // phase offset of both channels, cycles 0..1
    FxModParam shape;                       // 0..1, bend toward a square
    FxModParam depth;                       // 0..1, how far the gain falls

    double hostPosition = -1.0;             // beats: >= 0 asks the unit to align its phase there; -1 none

    // Display hand-off: the engine writes only while newData is clear, under displayLock; the
    // panel also raises the flag to have the wave display redraw after a control change. Both
    // sides go through the atomic alone, so the display's test-and-clear cannot lose a raise.
    std::atomic<bool> newData { true };     // true until a panel has taken the first values
    std::atomic<float> leftDisplay { 0.0f };    // -1..1, left LFO position
    std::atomic<float> rightDisplay { 0.0f };   // -1..1, right LFO position
    juce::CriticalSection displayLock;

    /** Asks the wave display to redraw its curves. */
    void raiseDisplayFlag() noexcept { newData.store (true); }
    /** True once for each raise since the last take. */
    bool takeDisplayFlag() noexcept { return newData.exchange (false); }
};

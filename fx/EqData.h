#pragma once

#include <array>
#include <atomic>
#include <vector>
#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the three-band EQ unit, and the hand-off of its magnitude curve.

    The six modulatable band parameters keep their modulation in slot arrays (slot order: low
    gain, mid gain, high gain, low frequency, mid frequency, high frequency), and their
    companions are listed grouped by slot after the six values, so this model keeps its own
    small table of IDs instead of the base's helpers. */
class EqData : public FxDataModelBase
{
public:
    static constexpr int numSlots = 6;
    static constexpr int curveSize = 256;

    EqData();

    void createParamMap() override;
    void setParamValAt (int position, float value) override;
    void updateModActiveStates (int slot) override;
    void updateVtState() override;

    /** Editor side: copies the magnitude curve into out (256 values) and clears curveNew. */
    void getMagList (std::vector<double>& out);
    /** Engine side: stores a new curve and raises curveNew, unless the editor holds the lock
        right now; returns false then, and the engine tries again on its next block. */
    bool tryDepositMagList (const std::vector<double>& curve) noexcept;

    /** Modulation record of slot n (value unused), for the engine's block modulation. */
    FxModParam slotRecord (int slot) const noexcept;

    RelaxedAtomic<float> highPass { 0.0f };     // 0..1, 0 switches the high-pass out
    RelaxedAtomic<float> lowPass { 1.0f };      // 0..1, 1 switches the low-pass out
    RelaxedAtomic<float> lowFreq { 0.5f };      // 0..1 over 25 .. 500 Hz
    RelaxedAtomic<float> lowGain { 0.0f };      // -1..1, +-12 dB
    RelaxedAtomic<float> midFreq { 0.5f };      // 0..1 over 220 .. 5500 Hz
    RelaxedAtomic<float> midGain { 0.0f };      // -1..1
    RelaxedAtomic<float> highFreq { 0.5f };     // 0..1 over 1500 .. 16000 Hz
    RelaxedAtomic<float> highGain { 0.0f };     // -1..1

    std::array<std::array<RelaxedAtomic<float>, 2>, numSlots> slotDepth {};    // -1..1
    std::array<std::array<RelaxedAtomic<int>, 2>, numSlots> slotSource {};     // 0 none, 1..23
    std::array<RelaxedAtomic<bool>, numSlots> slotActive {};

    std::atomic<bool> curveNew { true };    // a new curve waits for the editor (set under curveLock)
    std::vector<double> magList;            // linear magnitude per display frequency (under curveLock)
    juce::CriticalSection curveLock;
};

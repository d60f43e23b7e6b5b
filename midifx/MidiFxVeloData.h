#pragma once

#include "model/MidiFxDataModelBase.h"
#include <atomic>

/** Settings of the velocity unit: the random amount, the velocity window and the curve of
    1,024 values in 0..1. Writers of the curve hold `modelLock` while they change
    `curveHandover`, `curveStored` and `curveChanged`; the engine exchanges `curveHandover`
    out under the same lock. The curve starts as the identity, so an untouched unit leaves
    velocities as played. */
class MidiFxVeloData : public MidiFxDataModelBase
{
public:
    MidiFxVeloData();

    void createParamMap() override;
    void setParamValAt (int position, float value) override;
    void updateVtState() override;

    /** Sets `out` to the stored curve as base-64 text ("4096." and the encoded bytes of the
        1,024 little-endian floats). */
    void getTabelStateAsString (juce::String& out);

    /** Loads a curve from text made by getTabelStateAsString. Empty text, text that does not
        decode or that carries fewer than 1,024 floats leaves the curve as it is; values are
        limited to 0..1 (not-a-number reads 0); a table of all zeros, which means no curve was
        ever drawn, loads as the identity. */
    void setTableStateFromString (const juce::String& text);

    /** Fills `values` with the identity curve, value i = i / 1023. */
    static void fillIdentity (juce::Array<float>& values);

    static constexpr int tableSize = 1024;  // number of curve values

    std::atomic<float> velRnd { 0.0f };      // random amount, 0..1
    std::atomic<float> velRangeHi { 1.0f };  // upper edge of the velocity window, 0..1
    std::atomic<float> velRangeLo { 0.0f };  // lower edge of the velocity window, 0..1
    std::atomic<bool> curveChanged { false }; // `curveHandover` holds a curve not yet taken over
    /** Counts the tables setTableStateFromString took: an editor's table drawn before a state
        was loaded must not replace the table the state brought. */
    std::atomic<int> tablesLoaded { 0 };
    juce::Array<float> curveHandover;        // hand-over slot to the engine, under modelLock
    juce::Array<float> curveStored;          // the current curve, the one that is saved; under modelLock
};

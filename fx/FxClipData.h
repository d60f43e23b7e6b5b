#pragma once

#include <atomic>
#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the clipper unit, and the curve it hands its panel. */
class FxClipData : public FxDataModelBase
{
public:
    FxClipData() = default;

    void createParamMap() override;

    RelaxedAtomic<int> mode { 0 };    // 0 Hard, 1 Soft, 2 Cubic, 3 Sine
    FxModParam threshold;       // 0..1: drive into the curve, +24 dB at 0 .. 0 dB at 1
    FxModParam output;          // -1..1: output gain, -24 .. +24 dB
    FxModParam dryWet;          // 0..1: share of the processed signal

    // Display hand-off through atomics: the engine writes, the panel's timer reads and
    // clears the flag.
    std::atomic<bool> displayPending { true };  // the curve below has not been drawn yet
    std::atomic<int> displayMode { 0 };         // curve in use, 0..3
    std::atomic<float> displayScale { 1.0f };   // input range of the drawing is +-3 x this
};

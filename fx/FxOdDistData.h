#pragma once

#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the overdrive/distortion unit. */
class FxOdDistData : public FxDataModelBase
{
public:
    FxOdDistData() = default;

    void createParamMap() override;

    RelaxedAtomic<int> mode { 0 };    // 0 overdrive, 1 distortion
    FxModParam drive;           // 0..1: drive gain, x1 .. x6 (overdrive) or x0.13 .. x8 (distortion)
    FxModParam preFilter;       // 0..1: below 0.5 sweeps a low-pass down, above it a high-pass up
    FxModParam postFilter;      // 0..1: as preFilter, after the curve
    FxModParam output;          // -1..1: output gain, -12 .. +12 dB
    FxModParam mix;             // 0..1: share of the processed signal
};

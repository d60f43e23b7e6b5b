#pragma once

#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the dual comb: a feedback comb and an all-pass in one loop. */
class FxDualCombData : public FxDataModelBase
{
public:
    FxDualCombData() = default;

    void createParamMap() override;

    RelaxedAtomic<bool> delay1Long { false };       // unit 1 range up to 300 ms instead of 35 ms
    RelaxedAtomic<bool> delay2Long { false };       // unit 2 range up to 300 ms instead of 35 ms
    RelaxedAtomic<bool> crossFeedback { false };    // each channel's loop fed from the other channel
    FxModParam delay1;              // unit 1 delay time, 0..1
    FxModParam delay2;              // unit 2 delay time, 0..1
    FxModParam feedback;            // loop feedback, 0..1
    FxModParam tone;                // all-pass coefficient control, 0..1
    FxModParam mix;                 // dry/wet, 0..1 (linear)
};

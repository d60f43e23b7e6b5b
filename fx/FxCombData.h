#pragma once

#include "model/FxDataModelBase.h"

/** Parameters of the LFO-swept comb filter. */
class FxCombData : public FxDataModelBase
{
public:
    FxCombData() = default;

    void createParamMap() override;

    FxModParam rate;        // LFO rate, 0..1 (0.05 .. 20 Hz)
    FxModParam depth;       // LFO depth, 0..1
    FxModParam delay;       // base delay, 0..1 (0.3 .. 15 ms)
    FxModParam feedback;    // feedback amount and sign, -1..1
    FxModParam stereo;      // right LFO phase lag, 0..1 (up to half a cycle)
    FxModParam mix;         // dry/wet, 0..1
};

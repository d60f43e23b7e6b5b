#pragma once

#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the stereo flanger. */
class FxFlangerData : public FxDataModelBase
{
public:
    FxFlangerData() = default;

    void createParamMap() override;

    RelaxedAtomic<bool> invert { false };    // stored and saved with the unit; the sound does not use it
    FxModParam rate;            // LFO rate, 0..1 (0.05 .. 20 Hz)
    FxModParam depth;           // sweep depth, 0..1
    FxModParam delay;           // base delay, 0..1 (0.017 .. 1.7 ms)
    FxModParam feedback;        // feedback amount and sign, -1..1
    FxModParam stereo;          // right LFO phase lead, 0..1 (up to half a cycle)
    FxModParam mix;             // dry/wet, 0..1
};

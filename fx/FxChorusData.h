#pragma once

#include "model/FxDataModelBase.h"

/** Parameters of the four-voice stereo chorus. */
class FxChorusData : public FxDataModelBase
{
public:
    FxChorusData() = default;

    void createParamMap() override;

    FxModParam rate;        // LFO rate, 0..1 (0.31 .. 2.8)
    FxModParam depth;       // sweep depth, 0..1
    FxModParam feedback;    // negative cross mix of the other channel's wet signal, 0..1
    FxModParam mix;         // dry/wet, 0..1
};

#pragma once

#include "model/FxDataModelBase.h"

/** Parameters of the envelope shaper (unit type 31). */
class FxEnvShaperData : public FxDataModelBase
{
public:
    FxEnvShaperData() = default;

    void createParamMap() override;

    FxModParam attack;          // onset emphasis 0..1, 0.5 neutral: above boosts, below cuts
    FxModParam sustain;         // tail emphasis 0..1, 0.5 neutral: above boosts, below cuts
    FxModParam mix;             // wet gain 0..1; the dry gain is its complement
};

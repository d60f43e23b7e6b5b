#pragma once

#include "model/FxDataModelBase.h"

/** Parameters of the frequency shifter. */
class FxFshiftData : public FxDataModelBase
{
public:
    FxFshiftData() = default;

    void createParamMap() override;

    FxModParam shift;               // shift, -1..1 (sign = direction, up to ~1000 Hz)
    FxModParam mirrorLevel;         // level of the mirror sideband, 0..1
    FxModParam gain;                // output gain, -1..1 (-12..+12 dB)
    FxModParam dryWet;              // 0..1, 1 = shifted signal only
};

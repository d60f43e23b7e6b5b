#pragma once

#include "model/FxDataModelBase.h"

/** Parameters of the utility (type 33): gain, pan and stereo width. Records are numbered
    in ID-list order: gain 0, pan 1, width 2. */
class FxUtilData : public FxDataModelBase
{
public:
    FxUtilData();

    void createParamMap() override;

    FxModParam gain;                // 0..1 -> -12..+12 dB
    FxModParam pan;                 // 0..1, 0.5 centre
    FxModParam width;               // 0..1 -> stereo width 0..2, 0.5 unchanged
};

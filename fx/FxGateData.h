#pragma once

#include "model/FxDataModelBase.h"
#include "fx/FxLevelList.h"

/** Parameters of the noise gate (unit type 30) and the values its display reads. */
class FxGateData : public FxDataModelBase
{
public:
    FxGateData() = default;

    void createParamMap() override;

    FxModParam thresh;          // threshold control 0..1: -60 .. 0 dB
    FxModParam ratio;           // depth of the closed gate 0..1: 0 dB .. about -98 dB
    FxModParam range;           // stored and saved only
    FxModParam attack;          // opening time control 0..1: 1 .. 1000 ms
    FxModParam hold;            // stored and saved only
    FxModParam release;         // closing time control 0..1: 1 .. 3000 ms

    FxLevelList display;        // per-block peak RMS levels and gain reduction
};

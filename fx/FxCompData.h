#pragma once

#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"
#include "fx/FxLevelList.h"

/** Parameters of the compressor (unit type 29) and the values its display reads. */
class FxCompData : public FxDataModelBase
{
public:
    FxCompData() = default;

    void createParamMap() override;

    RelaxedAtomic<bool> sideChain { false };    // stored and saved only: the unit has no side-chain input
    RelaxedAtomic<bool> makeup { false };       // automatic makeup gain on
    FxModParam thresh;          // threshold control 0..1: -60 .. +6 dB
    FxModParam ratio;           // ratio control 0..1: 1:1 .. 10:1
    FxModParam attack;          // attack control 0..1: 1 .. 500 ms
    FxModParam release;         // release control 0..1: 8.5 .. 1200 ms
    FxModParam gain;            // output gain control 0..1: -12 .. +12 dB
    FxModParam dryWet;          // mix control 0..1 (wet share)

    FxLevelList display;        // per-block input levels (0.65 x block peak) and gain reduction
};

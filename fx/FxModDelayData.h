#pragma once

#include "fx/FxDelayData.h"

/** Parameters of the modulated delay (type 12): the simple delay's set under
    "fx_moddelay_" plus the rate, depth and wave of the delay-time LFO. */
class FxModDelayData : public FxDelayData
{
public:
    FxModDelayData();

    RelaxedAtomic<int> modWave { 0 };    // 0 bump wave, 1 random wave
    FxModParam modRate;             // 0..1: 0.05 .. 5 Hz (record 6)
    FxModParam modDepth;            // 0..1: up to 7 % longer delay time (record 7)

protected:
    void addParamsAfterPingPong() override;
    void writeModeProperties() override;
};

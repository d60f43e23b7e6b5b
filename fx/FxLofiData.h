#pragma once

#include <atomic>
#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the lo-fi unit, and the reduced rate it hands its panel. */
class FxLofiData : public FxDataModelBase
{
public:
    FxLofiData() = default;

    void createParamMap() override;

    RelaxedAtomic<int> mode { 0 };    // crusher quantiser 0..2
    FxModParam rate;            // reduced sample rate, 0..1 (100 Hz .. 44054 Hz)
    FxModParam bits;            // bit depth, 0..1 (2 .. 16 bits)
    FxModParam quality;         // level in front of the crusher, 0..1 (x0.2 .. x1)
    FxModParam highPass;        // high-pass corner, 0..1 (20 .. 1500 Hz)
    FxModParam lowPass;         // low-pass corner, 0..1 (100 .. 21000 Hz)
    FxModParam dryWet;          // share of the processed signal, 0..1

    // Display hand-off: the engine stores the rate and the levels and then raises the flag, the
    // panel clears the flag and then reads both. Atomics, so neither side ever waits on the
    // other; a pair read while the engine writes is followed by a raised flag and read again.
    std::atomic<bool> newData { true };         // a new rate or level count is waiting for the panel
    std::atomic<int> rateDisplay { 44100 };     // reduced rate, Hz, as the engine last set it
    std::atomic<int> levelsDisplay { 65535 };   // quantiser levels 2^bits - 1, passing through the ramp
};

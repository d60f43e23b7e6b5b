#pragma once

#include "model/MidiFxDataModelBase.h"
#include <atomic>

/** Settings of the transposer unit. A new shift arrives as a value plus a changed flag; the
    engine takes it over at the next block it runs in. */
class MidiFxTranspData : public MidiFxDataModelBase
{
public:
    MidiFxTranspData() = default;

    void createParamMap() override;
    void setParamValAt (int position, float value) override;
    void updateVtState() override;

    std::atomic<bool> changed { false };   // a value the engine has not taken over yet
    std::atomic<float> value { 0.0f };     // semitones, -12..12
    bool midiControl = false;              // stored only; the engine does not read it
};

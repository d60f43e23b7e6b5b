#pragma once

#include "model/MidiFxDataModelBase.h"
#include <atomic>

/** Settings of the octave unit. A new shift arrives as a value plus a changed flag; the
    engine takes it over at the next block it runs in. */
class MidiFxOctData : public MidiFxDataModelBase
{
public:
    MidiFxOctData() = default;

    void createParamMap() override;
    void setParamValAt (int position, float value) override;
    void updateVtState() override;

    std::atomic<bool> changed { false };   // a value the engine has not taken over yet
    std::atomic<float> value { 0.0f };     // octaves, -2..2
};

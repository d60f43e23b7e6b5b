#pragma once

#include "model/MidiFxDataModelBase.h"
#include <array>
#include <atomic>

/** Parameter mirror of the harmonizer: six voices, each a pitch shift and a velocity factor.
    Written by the parameter listener; the engine takes the voices over only while no key is
    held, so `newData` tells it that something changed since its last take-over. */
class MidiFxHarmonizerData : public MidiFxDataModelBase
{
public:
    static constexpr int numVoices = 6;

    MidiFxHarmonizerData();

    void createParamMap() override;
    void setParamValAt (int position, float value) override;
    void updateVtState() override;

    std::array<float, numVoices> pitchShift {};   // semitones, -36..36; 0 = voice silent
    std::array<float, numVoices> voiceVel {};     // velocity factor, 0.01..2
    std::atomic<bool> newData { true };           // set after every stored voice value, cleared by the engine
};

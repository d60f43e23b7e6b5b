#pragma once

#include "model/MidiFxDataModelBase.h"
#include <array>
#include <atomic>

/** Parameter mirror of the note chance: the pass probability and the target (a pitch range
    and a set of pitch classes). Written by the parameter listener, read by the engine. */
class MidiFxNoteChanceData : public MidiFxDataModelBase
{
public:
    MidiFxNoteChanceData();

    void createParamMap() override;
    void setParamValAt (int position, float value) override;
    void updateVtState() override;

    float chance = 1.0f;                    // probability 0..1 that a target note passes
    float targetHi = 1.0f;                  // top of the target range, fraction of 127
    float targetLo = 0.0f;                  // bottom of the target range, fraction of 127
    std::array<bool, 12> targetKeys {};     // pitch classes 0 (C) .. 11 (B) that are targeted
    std::atomic<bool> targetKeysChanged { false };   // a key flag changed; the engine copies them
};

#pragma once

#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the phaser (type 22). Records are numbered in ID-list order: rate 0,
    centre 1, feedback 2, width 3, mix 4, depth 5. The panel shows no engine output. */
class FxPhaserData : public FxDataModelBase
{
public:
    FxPhaserData() = default;

    void createParamMap() override;

    RelaxedAtomic<int> wave { 0 };    // 0 or 1; saved, read by no processing
    FxModParam rate;                // 0..1 -> 0.05..20 Hz
    FxModParam centre;              // 0..1 -> 80..6500 Hz
    FxModParam depth;               // 0..1, sweep depth (square root taken)
    FxModParam feedback;            // 0..1 -> loop gain 0.107..0.95
    FxModParam width;               // 0..1 -> right sweep lead 0..0.5 cycle
    FxModParam mix;                 // 0..1 -> wet 0..0.5
};

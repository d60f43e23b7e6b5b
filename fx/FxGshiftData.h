#pragma once

#include "model/FxDataModelBase.h"

/** Parameters of the pitch shifter. */
class FxGshiftData : public FxDataModelBase
{
public:
    FxGshiftData() = default;

    void createParamMap() override;

    FxModParam tune;                // coarse pitch, semitones -12..12
    FxModParam fine;                // fine pitch, -1..1 (cubed, worth +-0.5 semitone)
    FxModParam pitchRandom;         // random pitch amount, 0..1
    FxModParam grain;               // grain size control, 0..1 (5..150 ms window)
    FxModParam dryWet;              // wet gain 0..1, dry is its complement
};

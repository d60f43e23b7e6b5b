#pragma once

#include "model/MidiFxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameter mirror of the note echo. The fields are written by the parameter listener and
    read by the audio thread once per block, so they are relaxed atomics. */
class MidiFxNoteEchoData : public MidiFxDataModelBase
{
public:
    MidiFxNoteEchoData() = default;

    /** Creates the unit tree and the 39-entry ID list (the note echo's rows and its unused
        modulation companions). */
    void createParamMap() override;

    /** Stores a value by the position of its ID in the list; companions store nothing. */
    void setParamValAt (int position, float value) override;

    /** Writes the settings (not the on switch) into the unit tree for a unit preset. */
    void updateVtState() override;

    static constexpr int numSteps = 8;

    RelaxedAtomic<float> syncTime { 0.0f };  // synced delay in sixteenth notes, minus one (0..15)
    RelaxedAtomic<float> freeTime { 0.5f };  // 0..1 on the free delay curve (30 ms .. about 1 s)
    RelaxedAtomic<bool> sync { true };       // the delay follows the tempo
    RelaxedAtomic<float> offset { 0.0f };    // -1..1: stretches the synced delay by up to a third
    RelaxedAtomic<float> repeat { 3.0f };    // number of echoes minus one (0..7)
    RelaxedAtomic<float> echoPitch { 0.0f }; // semitones added from one echo to the next (-12..12)
    RelaxedAtomic<float> stepVel[numSteps] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };  // velocity factor per echo, 0..1
    RelaxedAtomic<bool> stepOn[numSteps] { true, true, true, true, true, true, true, true };   // whether echo k plays
    RelaxedAtomic<float> stepShift[numSteps] {};  // -1..1: moves echo k by up to a third of the delay
};

#pragma once

#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the lo-fi delay unit. The engine also reads the base's invBpm. */
class FxLofiDelayData : public FxDataModelBase
{
public:
    FxLofiDelayData() = default;

    void createParamMap() override;
    /** The base's tree, without the mix law (kept out of unit presets). */
    void updateVtState() override;

    RelaxedAtomic<int> syncMode { 3 };              // 0 free time, 1 straight, 2 triplet, 3 dotted
    RelaxedAtomic<bool> pingPong { false };         // echoes alternate left and right
    RelaxedAtomic<bool> crossFeedback { false };    // each channel feeds the other
    RelaxedAtomic<int> crushMode { 0 };             // crusher quantiser 0..2
    RelaxedAtomic<bool> mixExp { false };           // wet law x^1.12 instead of the square root

    FxModParam time;            // 0..1: 0.03 .. 1 s free, or the note length when synced
    FxModParam lrRatio;         // 0..1: right time / left time, 0.5 = same time
    FxModParam bitDepth;        // 0..1: 2 .. 16 bits on the wet taps
    FxModParam lofiLowPass;     // 0..1: crusher low-pass, 500 Hz .. 19 kHz
    FxModParam feedback;        // 0..1
    FxModParam highPass;        // 0..1: feedback high-pass, 20 .. 1500 Hz
    FxModParam lowPass;         // 0..1: feedback low-pass, 200 .. 16000 Hz
    FxModParam mix;             // 0..1: dry/wet
};

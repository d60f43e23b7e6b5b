#pragma once

#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the grain delay: the stereo feedback delay's controls plus the pitch of
    its grains (tune, fine, grain length and a random pitch amount). */
class FxGrainDelayData : public FxDataModelBase
{
public:
    FxGrainDelayData() = default;

    void createParamMap() override;

    /** Writes the unit preset tree: the three switches first, then each modulated value
        with its slots. Neither the power switch nor the mix exponent is stored, as with the
        other delays. */
    void updateVtState() override;

    RelaxedAtomic<int> syncMode { 3 };              // 0 free, 1 straight, 2 triplet, 3 dotted
    RelaxedAtomic<bool> pingPong { false };         // input enters the left line, echoes alternate sides
    RelaxedAtomic<bool> crossFeedback { false };    // each channel feeds the other
    RelaxedAtomic<bool> mixExp { false };           // wet side follows x^1.12 instead of the equal-power law

    FxModParam time;                // delay time, 0..1 (free: 30 ms..1 s; synced: note index)
    FxModParam lrRatio;             // right/left time ratio control, 0..1 (0.5 = equal)
    FxModParam feedback;            // 0..1
    FxModParam highPass;            // feedback high-pass, 0..1 (20..1500 Hz)
    FxModParam lowPass;             // feedback low-pass, 0..1 (200..16000 Hz)
    FxModParam mix;                 // dry/wet, 0..1
    FxModParam tune;                // grain pitch, semitones -12..12
    FxModParam fine;                // fine pitch, -1..1 (cubed, worth +-0.5 semitone)
    FxModParam grainLength;         // 0..1 (15..90 ms)
    FxModParam pitchRandom;         // 0..1 (cubed, up to +1 semitone)
};

#pragma once

#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the simple delay (type 10). The reverse and modulated delays share its
    layout under their own ID prefixes; the modulated delay adds its LFO parameters.

    The tempo the synced times follow arrives in the base's bpm / invBpm. */
class FxDelayData : public FxDataModelBase
{
public:
    FxDelayData();

    void createParamMap() override;
    /** Writes sync, cross feedback and ping-pong first, then every record; the power switch
        and the mix law stay out of the tree. */
    void updateVtState() override;

    RelaxedAtomic<int> syncMode { 3 };              // 0 free time, 1 straight, 2 triplet, 3 dotted note lengths
    RelaxedAtomic<bool> pingPong { false };         // input into the left line only, echoes alternate L, R, L
    RelaxedAtomic<bool> crossFeedback { false };    // each line is fed by the other channel's tap
    RelaxedAtomic<bool> mixExp { false };           // wet side follows x^1.12 instead of the equal-power law

    FxModParam time;                // 0..1: free 30 ms .. 1 s, or the note length when synced
    FxModParam lrRatio;             // 0..1: right time ratio, 0.5 = right follows left
    FxModParam feedback;            // 0..1
    FxModParam highPass;            // 0..1: 20 .. 1500 Hz in the feedback path
    FxModParam lowPass;             // 0..1: 200 .. 16000 Hz in the feedback path
    FxModParam mix;                 // 0..1 dry/wet

protected:
    FxDelayData (const juce::String& idPrefix, const juce::Identifier& treeType);

    /** Parameters a derived delay lists between ping-pong and the mix law. */
    virtual void addParamsAfterPingPong() {}
    /** The whole-number and switch properties that lead the state tree. */
    virtual void writeModeProperties();

    const juce::String prefix;      // e.g. "fx_delay_"
    const juce::Identifier type;    // state tree type, e.g. "AudioFX_Delay"
};

#pragma once

#include "synth/Vantor_ModEngineBase.h"

class LfoData;
class SynthGlobalData;

/** One LFO unit (sources LFO1, LFO2).

    Stand-in until the unit's own signal is built: it keeps its data model and unit, and
    writes silence (0) over every block it is asked for. */
class Vantor_LfoEngine : public Vantor_ModEngineBase
{
public:
    Vantor_LfoEngine (LfoData& data, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Writes numSamples zeros into channel 0 of the block from its start. */
    void processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples) override;

    LfoData& data;
    SynthGlobalData& globalData;
};

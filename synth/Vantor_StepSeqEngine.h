#pragma once

#include "synth/Vantor_ModEngineBase.h"

class StepSeqData;
class SynthGlobalData;

/** One step-sequencer unit (sources SEQMENV1-3 in step mode).

    Stand-in until the unit's own signal is built: it keeps its data model and unit, and
    writes silence (0) over every block it is asked for. */
class Vantor_StepSeqEngine : public Vantor_ModEngineBase
{
public:
    Vantor_StepSeqEngine (StepSeqData& data, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Writes numSamples zeros into channel 0 of the block from its start. */
    void processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples) override;

    StepSeqData& data;
    SynthGlobalData& globalData;
};

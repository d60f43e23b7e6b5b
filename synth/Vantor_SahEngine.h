#pragma once

#include "synth/Vantor_ModEngineBase.h"

class SahData;
class SynthGlobalData;

/** The sample-and-hold unit (source SAH).

    Stand-in until the unit's own signal is built: it keeps its data model and unit, and
    writes silence (0) over every block it is asked for. */
class Vantor_SahEngine : public Vantor_ModEngineBase
{
public:
    Vantor_SahEngine (SahData& data, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Writes numSamples zeros into channel 0 of the block from its start. */
    void processBlock (juce::dsp::AudioBlock<float>& block, float, bool, int, bool, int numSamples) override;
    /** Ignores the row and the modulation block and writes as the form above. */
    void processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& sourceRow,
                       juce::dsp::AudioBlock<float>& modBlock, float, bool, int, bool, int numSamples) override;

    SahData& data;
    SynthGlobalData& globalData;
};

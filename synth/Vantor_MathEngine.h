#pragma once

#include "synth/Vantor_ModEngineBase.h"

class MathData;
class SynthGlobalData;

/** The math units of a voice (sources MATH1, MATH2).

    Stand-in until the unit's own signal is built: it keeps its data model and unit, and
    writes silence (0) over every block it is asked for. */
class Vantor_MathEngine : public Vantor_ModEngineBase
{
public:
    Vantor_MathEngine (MathData& data, SynthGlobalData& globalData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Writes numSamples zeros into every channel of `out` (MATH1, MATH2) from its start. */
    void processBlock (juce::dsp::AudioBlock<float>& out, juce::dsp::AudioBlock<float>& sourceRow,
                       juce::dsp::AudioBlock<float>& modBlock, float, bool, int, bool, int numSamples) override;

    MathData& data;
    SynthGlobalData& globalData;
};

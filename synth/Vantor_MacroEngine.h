#pragma once

#include "synth/Vantor_ModEngineBase.h"

class MacroData;

/** The four macro controls as four constant modulation signals (MACRO1..MACRO4). Only the
    synthesiser owns one; the voices copy its channels. */
class Vantor_MacroEngine : public Vantor_ModEngineBase
{
public:
    Vantor_MacroEngine (MacroData& macroData, int unitIndex, int voiceIndex);

    using Vantor_ModEngineBase::processBlock;

    /** Fills channel k (0..3) of the block with macro k + 1 over the block's length; the
        block must have four channels (fewer are filled as far as they go). */
    void processBlock (juce::dsp::AudioBlock<float>& block) override;

    MacroData& macroData;
};

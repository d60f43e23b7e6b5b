#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;
class FxChainData;
class OscData;
class FilterData;
class LfoData;
class StepSeqData;
class SahData;
class MacroData;
class ZuRackFx_MainEngine;

/** The polyphonic synthesiser: voice allocation, voice modes, global modulation and the
    master section. It keeps references to the data models, which are built after it, and
    reads nothing through them while it is constructed. */
class VantorSynthesiser : public juce::Synthesiser
{
public:
    VantorSynthesiser (SynthGlobalData& globalData, FxChainData& chainData, OscData& oscData,
                       FilterData& filterData, LfoData& lfoData, StepSeqData& stepSeqData,
                       SahData& sahData, MacroData& macroData, ZuRackFx_MainEngine& fxRack);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void setVoiceMode (int mode);          // 0 poly, 1 mono, 2 legato

    int voicePoolSize = 20;                // voices the searches consider
    int voiceMode = 0;

    SynthGlobalData& globalData;
    FxChainData& chainData;
    OscData& oscData;
    FilterData& filterData;
    LfoData& lfoData;
    StepSeqData& stepSeqData;
    SahData& sahData;
    MacroData& macroData;
    ZuRackFx_MainEngine& fxRack;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorSynthesiser)
};

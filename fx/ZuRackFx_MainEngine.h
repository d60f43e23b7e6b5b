#pragma once

#include <juce_dsp/juce_dsp.h>

class FxChainData;
class FxCompData; class FxSvfData; class EqData; class FxFormantData; class FxFshiftData;
class FxGshiftData; class FxLofiData; class FxClipData; class FxPhaserData; class FxChorusData;
class FxFlangerData; class FxTrePanData; class FxCombData; class FxDualCombData; class FxEnvShaperData;
class FxDelayData; class FxRevDelayData; class FxModDelayData; class FxReverbData; class FxPitchVerbData;
class FxLofiDelayData; class FxOdDistData; class FxGrainDelayData; class FxUtilData; class FxGateData;
class TriggeredScope;

/** The audio-effect rack: builds effect units by type id and runs them in chain order.
    It keeps references to the data models, which are built after it, and reads nothing
    through them while it is constructed. */
class ZuRackFx_MainEngine
{
public:
    ZuRackFx_MainEngine (FxChainData&, FxCompData&, FxSvfData&, EqData&, FxFormantData&, FxFshiftData&,
                         FxGshiftData&, FxLofiData&, FxClipData&, FxPhaserData&, FxChorusData&,
                         FxFlangerData&, FxTrePanData&, FxCombData&, FxDualCombData&, FxEnvShaperData&,
                         FxDelayData&, FxRevDelayData&, FxModDelayData&, FxReverbData&, FxPitchVerbData&,
                         FxLofiDelayData&, FxOdDistData&, FxGrainDelayData&, FxUtilData&, FxGateData&,
                         TriggeredScope&);

    void prepare (const juce::dsp::ProcessSpec& spec);

    /** The processor's effect modulation block (16 channels) and constant-source row (7
        values); units copy these views when they are created. */
    void setSharedBlocks (juce::dsp::AudioBlock<float> effectModBlock, juce::dsp::AudioBlock<float> constSourceRow);
    void process (juce::dsp::AudioBlock<float>& block) noexcept;
    void clearDelayLineBuf();

    bool bypassed = false;              // from byp_audiofx
    bool resetRequest = false;          // reset every unit once while bypassed
    juce::dsp::AudioBlock<float> fxModBlock;      // 16 channels
    juce::dsp::AudioBlock<float> constSrcBlock;   // 7 values

    FxChainData& chainData;
    TriggeredScope& scope;

private:
    juce::dsp::ProcessSpec spec { 0.0, 0, 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_MainEngine)
};

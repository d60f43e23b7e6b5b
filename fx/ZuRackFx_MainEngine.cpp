#include "fx/ZuRackFx_MainEngine.h"

ZuRackFx_MainEngine::ZuRackFx_MainEngine (FxChainData& chain, FxCompData&, FxSvfData&, EqData&, FxFormantData&,
                                          FxFshiftData&, FxGshiftData&, FxLofiData&, FxClipData&, FxPhaserData&,
                                          FxChorusData&, FxFlangerData&, FxTrePanData&, FxCombData&, FxDualCombData&,
                                          FxEnvShaperData&, FxDelayData&, FxRevDelayData&, FxModDelayData&,
                                          FxReverbData&, FxPitchVerbData&, FxLofiDelayData&, FxOdDistData&,
                                          FxGrainDelayData&, FxUtilData&, FxGateData&, TriggeredScope& s)
    : chainData (chain), scope (s)
{
}

void ZuRackFx_MainEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
}

void ZuRackFx_MainEngine::setSharedBlocks (juce::dsp::AudioBlock<float> effectModBlock, juce::dsp::AudioBlock<float> constSourceRow)
{
    fxModBlock = effectModBlock;
    constSrcBlock = constSourceRow;
}

void ZuRackFx_MainEngine::process (juce::dsp::AudioBlock<float>&) noexcept {}

void ZuRackFx_MainEngine::clearDelayLineBuf() {}

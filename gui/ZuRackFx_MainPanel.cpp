#include "gui/ZuRackFx_MainPanel.h"

ZuRackFx_MainPanel::ZuRackFx_MainPanel (juce::AudioProcessorValueTreeState&, juce::UndoManager&, FxChainData&,
                                        FxCompData&, FxSvfData&, EqData&, FxFormantData&, FxFshiftData&,
                                        FxGshiftData&, FxLofiData&, FxClipData&, FxPhaserData&, FxChorusData&,
                                        FxFlangerData&, FxTrePanData&, FxCombData&, FxDualCombData&,
                                        FxEnvShaperData&, FxDelayData&, FxRevDelayData&, FxModDelayData&,
                                        FxReverbData&, FxLofiDelayData&, FxOdDistData&, FxGrainDelayData&,
                                        FxUtilData&, FxGateData&, TriggeredScope&, juce::ValueTree, float)
{
}

void ZuRackFx_MainPanel::colorMapping() {}
void ZuRackFx_MainPanel::initAllTriggered() {}
void ZuRackFx_MainPanel::presetChanged() {}
void ZuRackFx_MainPanel::reset() {}
void ZuRackFx_MainPanel::undoRedoTriggered() {}

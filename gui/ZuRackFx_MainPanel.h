#pragma once

#include "gui/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class FxChainData;
class FxCompData; class FxSvfData; class EqData; class FxFormantData; class FxFshiftData; class FxGshiftData;
class FxLofiData; class FxClipData; class FxPhaserData; class FxChorusData; class FxFlangerData; class FxTrePanData;
class FxCombData; class FxDualCombData; class FxEnvShaperData; class FxDelayData; class FxRevDelayData;
class FxModDelayData; class FxReverbData; class FxLofiDelayData; class FxOdDistData; class FxGrainDelayData;
class FxUtilData; class FxGateData;
class TriggeredScope;

/** The audio-effect rack page of the bottom panel. A stand-in with its final shape, with the operations
    the editor and the main panel call. */
class ZuRackFx_MainPanel : public ZuGuiBase
{
public:
    ZuRackFx_MainPanel (juce::AudioProcessorValueTreeState&, juce::UndoManager&, FxChainData&,
                        FxCompData&, FxSvfData&, EqData&, FxFormantData&, FxFshiftData&, FxGshiftData&,
                        FxLofiData&, FxClipData&, FxPhaserData&, FxChorusData&, FxFlangerData&, FxTrePanData&,
                        FxCombData&, FxDualCombData&, FxEnvShaperData&, FxDelayData&, FxRevDelayData&,
                        FxModDelayData&, FxReverbData&, FxLofiDelayData&, FxOdDistData&, FxGrainDelayData&,
                        FxUtilData&, FxGateData&, TriggeredScope&, juce::ValueTree fxRackTree, float);

    void colorMapping() override;
    void initAllTriggered();
    void presetChanged();
    void reset();
    /** After an undo or redo: re-reads the rack order and rebuilds the visible units. */
    void undoRedoTriggered();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_MainPanel)
};

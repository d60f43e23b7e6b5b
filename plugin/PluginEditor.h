#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VantorAudioProcessor;
class OscData; class FilterData; class LfoData; class StepSeqData; class SahData; class MathData;
class SynthGlobalData;
class MidiFxOctData; class MidiFxHarmonizerData; class MidiFxNoteChanceData; class MidiFxNoteEchoData;
class MidiFxScaleData; class MidiFxTranspData; class MidiFxVeloData; class MidiFxArpData;
class FxChainData;
class FxCompData; class FxSvfData; class EqData; class FxFormantData; class FxFshiftData; class FxGshiftData;
class FxLofiData; class FxClipData; class FxPhaserData; class FxChorusData; class FxFlangerData; class FxTrePanData;
class FxCombData; class FxDualCombData; class FxEnvShaperData; class FxDelayData; class FxRevDelayData;
class FxModDelayData; class FxReverbData; class FxLofiDelayData; class FxOdDistData; class FxGrainDelayData;
class FxUtilData; class FxGateData;
class TriggeredScope;
class ZuPresetDataBaseData;

/** The plug-in's editor window, laid out at 1204 x 750. It works on the processor's
    members and on copies of its tree and value handles, so closing it loses nothing. */
class VantorAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int designWidth = 1204;
    static constexpr int designHeight = 750;

    VantorAudioProcessorEditor (VantorAudioProcessor&, juce::MidiKeyboardState&,
                                OscData&, FilterData&, LfoData&, StepSeqData&, SahData&, MathData&,
                                juce::Value& modDisplayValue, juce::Value& changeCounterValue, juce::Value& editorValue,
                                SynthGlobalData&, juce::ValueTree mpenvMasterTree,
                                MidiFxOctData&, MidiFxHarmonizerData&, MidiFxNoteChanceData&, MidiFxNoteEchoData&,
                                MidiFxScaleData&, MidiFxTranspData&, MidiFxVeloData&, MidiFxArpData&,
                                FxChainData&,
                                FxCompData&, FxSvfData&, EqData&, FxFormantData&, FxFshiftData&, FxGshiftData&,
                                FxLofiData&, FxClipData&, FxPhaserData&, FxChorusData&, FxFlangerData&, FxTrePanData&,
                                FxCombData&, FxDualCombData&, FxEnvShaperData&, FxDelayData&, FxRevDelayData&,
                                FxModDelayData&, FxReverbData&, FxLofiDelayData&, FxOdDistData&, FxGrainDelayData&,
                                FxUtilData&, FxGateData&,
                                TriggeredScope&, juce::ValueTree fxRackTree, juce::ValueTree arpMasterTree,
                                juce::ValueTree presetInfo, juce::ValueTree uiStateTree, juce::ValueTree presetNamePathTree,
                                juce::ValueTree vecBookmarks, juce::Value defaultAuthor, ZuPresetDataBaseData&);
    ~VantorAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

private:
    VantorAudioProcessor& processor;
    juce::Value modDisplay, changeCounter, editorState;
    juce::ValueTree mpenvTree, fxRack, arpTree, presetInfoTree, uiState, presetNamePath, bookmarks;
    juce::Value defaultAuthorValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorEditor)
};

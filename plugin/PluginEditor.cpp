#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

VantorAudioProcessorEditor::VantorAudioProcessorEditor (
    VantorAudioProcessor& p, juce::MidiKeyboardState&,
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
    juce::ValueTree vecBookmarks, juce::Value defaultAuthor, ZuPresetDataBaseData&)
    : juce::AudioProcessorEditor (p),
      processor (p),
      mpenvTree (mpenvMasterTree), fxRack (fxRackTree), arpTree (arpMasterTree), presetInfoTree (presetInfo),
      uiState (uiStateTree), presetNamePath (presetNamePathTree), bookmarks (vecBookmarks)
{
    // The editor shares the processor's values, so a reopened editor shows the same state.
    modDisplay.referTo (modDisplayValue);
    changeCounter.referTo (changeCounterValue);
    editorState.referTo (editorValue);
    defaultAuthorValue.referTo (defaultAuthor);

    setSize (designWidth, designHeight);
}

VantorAudioProcessorEditor::~VantorAudioProcessorEditor() = default;

void VantorAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202020));
    g.setColour (juce::Colours::white);
    g.setFont (28.0f);
    g.drawFittedText ("VANTOR", getLocalBounds(), juce::Justification::centred, 1);
}

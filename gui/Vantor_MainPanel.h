#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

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
class ZuPresetManager2;
class ZuMidiFX_MainPanel;
class ZuRackFx_MainPanel;

/** The one component the editor holds, laid out at 1204 x 750 and scaled by the editor as a
    whole. For now it is a dark placeholder with the shape the editor relies on: the full
    constructor and the operations the editor calls. Its areas and children come next. */
class Vantor_MainPanel : public juce::Component
{
public:
    Vantor_MainPanel (juce::AudioProcessorValueTreeState&, juce::MidiKeyboardState&,
                      OscData&, FilterData&, LfoData&, StepSeqData&, SahData&, MathData&, SynthGlobalData&,
                      juce::ValueTree mpenvMasterTree, juce::UndoManager&,
                      juce::ValueTree midiFxTree, juce::ValueTree veloCurveTree, juce::ValueTree scaleTree,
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
                      juce::ValueTree vecBookmarks, juce::String presetRoot, juce::Value defaultAuthor,
                      ZuPresetDataBaseData&, juce::Value presetName);

    void paint (juce::Graphics&) override;

    //== what the editor relays to the panels
    void colorMapping();
    void presetChanged();
    void initAllTriggered();
    void reset();
    void setPopupValDispState (bool on);
    void setTopBarValDispState (bool on);

    //== children the editor's timers and commands reach; none exist in the placeholder yet,
    //   so these give nothing and the editor skips them
    ZuPresetManager2* getPresetBrowser() noexcept       { return nullptr; }
    ZuMidiFX_MainPanel* getMidiFxRack() noexcept        { return nullptr; }
    ZuRackFx_MainPanel* getAudioFxRack() noexcept       { return nullptr; }
    juce::Slider* getPitchWheel() noexcept              { return nullptr; }   // 0..1
    juce::Slider* getModWheel() noexcept                { return nullptr; }   // 0..1
    /** Enables the top menu bar's undo and redo buttons. */
    void setUndoRedoStates (bool canUndo, bool canRedo);
    /** Closes the floating modulation-source window, if one is open. */
    void closeModFloatWndw();

    int skinMode = 0;   // colour-scheme index 0..18, set by the editor before colorMapping

    /** The colour the placeholder fills itself with. */
    static constexpr juce::uint32 placeholderColour = 0xff2f3032;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MainPanel)
};

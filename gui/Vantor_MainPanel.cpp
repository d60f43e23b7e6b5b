/*
 * Paints one flat colour over its whole area and asks for a repaint when the colours are remapped.
 * The constructor takes the full set of data references, trees and values but stores none of them.
 * The remaining methods are empty, so they can be called in any order.
 */
#include "gui/Vantor_MainPanel.h"

Vantor_MainPanel::Vantor_MainPanel (
    juce::AudioProcessorValueTreeState&, juce::MidiKeyboardState&,
    OscData&, FilterData&, LfoData&, StepSeqData&, SahData&, MathData&, SynthGlobalData&,
    juce::ValueTree, juce::UndoManager&, juce::ValueTree, juce::ValueTree, juce::ValueTree,
    MidiFxOctData&, MidiFxHarmonizerData&, MidiFxNoteChanceData&, MidiFxNoteEchoData&,
    MidiFxScaleData&, MidiFxTranspData&, MidiFxVeloData&, MidiFxArpData&,
    FxChainData&,
    FxCompData&, FxSvfData&, EqData&, FxFormantData&, FxFshiftData&, FxGshiftData&,
    FxLofiData&, FxClipData&, FxPhaserData&, FxChorusData&, FxFlangerData&, FxTrePanData&,
    FxCombData&, FxDualCombData&, FxEnvShaperData&, FxDelayData&, FxRevDelayData&,
    FxModDelayData&, FxReverbData&, FxLofiDelayData&, FxOdDistData&, FxGrainDelayData&,
    FxUtilData&, FxGateData&,
    TriggeredScope&, juce::ValueTree, juce::ValueTree, juce::ValueTree, juce::ValueTree, juce::ValueTree,
    juce::ValueTree, juce::String, juce::Value, ZuPresetDataBaseData&, juce::Value)
{
    // Promises JUCE that paint() covers every pixel, so what lies behind need not be drawn. A
    // paint() that left gaps would break this.
    setOpaque (true);
}

void Vantor_MainPanel::paint (juce::Graphics& g)
{
    // The colour is ARGB; its top byte ff makes the fill fully opaque.
    g.fillAll (juce::Colour (placeholderColour));
}

void Vantor_MainPanel::colorMapping()
{
    repaint();
}

void Vantor_MainPanel::presetChanged() {}
void Vantor_MainPanel::initAllTriggered() {}
void Vantor_MainPanel::reset() {}
void Vantor_MainPanel::setPopupValDispState (bool) {}
void Vantor_MainPanel::setTopBarValDispState (bool) {}
void Vantor_MainPanel::setUndoRedoStates (bool, bool) {}
void Vantor_MainPanel::closeModFloatWndw() {}

/*
 * Builds a panel that takes its many collaborators by reference or handle and keeps none of them,
 * so it does not depend on them once the constructor returns. Only the colour mapping has an
 * effect: it copies the frame background from the theme and asks for a repaint. The other calls
 * return at once and leave the panel as it was.
 */
#include "gui/Vantor_BottomPanel.h"

Vantor_BottomPanel::Vantor_BottomPanel (
    Vantor_MainPanel&, juce::AudioProcessorValueTreeState&, juce::MidiKeyboardState&, juce::UndoManager&,
    juce::ValueTree, juce::ValueTree, juce::ValueTree,
    MidiFxOctData&, MidiFxHarmonizerData&, MidiFxNoteChanceData&, MidiFxNoteEchoData&,
    MidiFxScaleData&, MidiFxTranspData&, MidiFxVeloData&, MidiFxArpData&,
    FxChainData&,
    FxCompData&, FxSvfData&, EqData&, FxFormantData&, FxFshiftData&, FxGshiftData&,
    FxLofiData&, FxClipData&, FxPhaserData&, FxChorusData&, FxFlangerData&, FxTrePanData&,
    FxCombData&, FxDualCombData&, FxEnvShaperData&, FxDelayData&, FxRevDelayData&,
    FxModDelayData&, FxReverbData&, FxLofiDelayData&, FxOdDistData&, FxGrainDelayData&,
    FxUtilData&, FxGateData&,
    TriggeredScope&, juce::ValueTree, juce::ValueTree, juce::ValueTree, juce::Value)
{
}

Vantor_BottomPanel::~Vantor_BottomPanel() = default;

void Vantor_BottomPanel::colorMapping()
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    repaint();
}

void Vantor_BottomPanel::setPopupValDispState (bool) {}
void Vantor_BottomPanel::setTopBarValDispState (bool) {}
void Vantor_BottomPanel::presetChanged() {}
void Vantor_BottomPanel::initAllTriggered() {}
void Vantor_BottomPanel::reset() {}

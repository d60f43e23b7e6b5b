#include "gui/ZuMidiFX_MainPanel.h"

ZuMidiFX_MainPanel::ZuMidiFX_MainPanel (juce::AudioProcessorValueTreeState&, juce::UndoManager&, juce::ValueTree,
                                        juce::ValueTree, juce::ValueTree,
                                        MidiFxOctData&, MidiFxHarmonizerData&, MidiFxNoteChanceData&,
                                        MidiFxNoteEchoData&, MidiFxScaleData&, MidiFxTranspData&, MidiFxVeloData&,
                                        MidiFxArpData&, juce::ValueTree)
{
}

void ZuMidiFX_MainPanel::colorMapping() {}
void ZuMidiFX_MainPanel::initAllTriggered() {}
void ZuMidiFX_MainPanel::presetChanged() {}
void ZuMidiFX_MainPanel::reset() {}
void ZuMidiFX_MainPanel::undoRedoTriggered() {}

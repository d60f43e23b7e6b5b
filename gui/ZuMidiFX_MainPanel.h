#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MidiFxOctData; class MidiFxHarmonizerData; class MidiFxNoteChanceData; class MidiFxNoteEchoData;
class MidiFxScaleData; class MidiFxTranspData; class MidiFxVeloData; class MidiFxArpData;

/** The MIDI-effect rack page of the bottom panel. An empty shell so far, with the operations
    the editor and the main panel call. */
class ZuMidiFX_MainPanel : public juce::Component
{
public:
    ZuMidiFX_MainPanel (juce::AudioProcessorValueTreeState&, juce::UndoManager&, juce::ValueTree midiFxTree,
                        juce::ValueTree veloCurveTree, juce::ValueTree scaleTree,
                        MidiFxOctData&, MidiFxHarmonizerData&, MidiFxNoteChanceData&, MidiFxNoteEchoData&,
                        MidiFxScaleData&, MidiFxTranspData&, MidiFxVeloData&, MidiFxArpData&,
                        juce::ValueTree arpMasterTree);

    void colorMapping();
    void initAllTriggered();
    void presetChanged();
    void reset();
    /** After an undo or redo: re-reads the rack order and the arpeggiator grids. */
    void undoRedoTriggered();

    int skinMode = 0;   // colour-scheme index 0..18, copied in by the owner before colorMapping

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_MainPanel)
};

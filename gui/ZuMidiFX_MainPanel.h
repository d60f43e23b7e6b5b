#pragma once

#include "gui/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MidiFxOctData; class MidiFxHarmonizerData; class MidiFxNoteChanceData; class MidiFxNoteEchoData;
class MidiFxScaleData; class MidiFxTranspData; class MidiFxVeloData; class MidiFxArpData;

/** The MIDI-effect rack page of the bottom panel. A stand-in with its final shape, with the operations
    the editor and the main panel call. */
class ZuMidiFX_MainPanel : public ZuGuiBase
{
public:
    ZuMidiFX_MainPanel (juce::AudioProcessorValueTreeState&, juce::UndoManager&, juce::ValueTree midiFxTree,
                        juce::ValueTree veloCurveTree, juce::ValueTree scaleTree,
                        MidiFxOctData&, MidiFxHarmonizerData&, MidiFxNoteChanceData&, MidiFxNoteEchoData&,
                        MidiFxScaleData&, MidiFxTranspData&, MidiFxVeloData&, MidiFxArpData&,
                        juce::ValueTree arpMasterTree);

    void colorMapping() override;
    void initAllTriggered();
    void presetChanged();
    void reset();
    /** After an undo or redo: re-reads the rack order and the arpeggiator grids. */
    void undoRedoTriggered();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_MainPanel)
};

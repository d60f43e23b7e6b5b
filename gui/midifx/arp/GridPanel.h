#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/midifx/arp/GridUnit.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

class MidiFxArpData;

/** The note grid of arpeggiator mode 2 for one layer: per step, which of the four lowest held
    notes the step plays. The grid keeps three copies in step: the engine's flags, the project's
    "arp_master" tree (which carries undo) and the unit state trees of presets. The edits of one
    gesture become one undo step. */
class GridPanel : public ZuGuiBase
{
public:
    static constexpr int numSteps = 32;
    static constexpr int undoGapMs = 50;

    GridPanel (MidiFxArpData& data, juce::ValueTree gridTree, juce::UndoManager& undo, int unitIndex);
    ~GridPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&) {}
    void setMode2StepState (int stepIndex, std::array<bool, 4>& noteFlags);
    void presetChanged();
    void undoRedoTriggered();
    void updateFxStateFromVt (const juce::ValueTree& tree, int sourceUnit);
    void initialize();
    void setStepSize (int n);
    void setStepOnOffList (std::vector<bool> stepsOn);
    void stepShift (int direction, juce::Range<int> steps);
    void setStepRects (const juce::RectangleList<int>& rects);
    GridUnit& column (int index) { return *columns[(size_t) index]; }
    /** Writes every column's pending change now. */
    void flushColumns();

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int id) override;
    void colorMapping() override;

private:
    void readColumns();
    int stepAt (juce::Point<int> p) const;
    juce::MouseEvent forwarded (const juce::MouseEvent& e, GridUnit& target) const;

    const int unitIndex;
    int stepCount = 16;
    juce::RectangleList<int> stepRects;
    std::array<std::unique_ptr<GridUnit>, numSteps> columns;
    int activeStep = -1;
    juce::ValueTree gridTree;
    MidiFxArpData& data;
    juce::UndoManager& undo;
    juce::uint32 lastWriteMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPanel)
};

#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/midifx/NoteEcho_Buttonx16.h"
#include "gui/midifx/NoteEcho_MsliderPanel.h"
#include "gui/midifx/NoteEcho_StepShiftPanel.h"

/** The note echo's three step lanes in one framed box: velocity bars, step switches and timing
    shifts, all on the one column grid the note echo panel hands down. */
class NoteEcho_StepCtrlPanel : public ZuGuiBase
{
public:
    NoteEcho_StepCtrlPanel();
    ~NoteEcho_StepCtrlPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void loadStateFromVt (const juce::ValueTree& tree);
    void initialize();
    void setStepSize (int count);
    void setBaseBoundsList (const juce::RectangleList<int>& columns);
    void calcGuiBaseStuff();

    juce::Rectangle<double> frame;
    NoteEcho_MsliderPanel velocityLane;
    NoteEcho_Buttonx16 onOffLane;
    NoteEcho_StepShiftPanel shiftLane;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_StepCtrlPanel)
};

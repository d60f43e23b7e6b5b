#pragma once

#include "gui/vector/PathTimeKnob.h"
#include "gui/vector/PathTimeKnob2.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_PathIndivButton.h"

#include <array>

/** The timing of the vector path: one global time (with multiplier and two modulation slots)
    for every segment, or, with "Indiv" on, one time and multiplier per segment. The last
    segment (4 back to 0) is travelled only in the looping path mode, so its row shows only
    then. */
class PathTimePanel : public ZuGuiBase
{
public:
    PathTimePanel();
    ~PathTimePanel() override;

    /** Binds the toggle and every row, then shows the rows the toggle selects. */
    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** Global row and every segment row to their defaults, "Indiv" off; the parameters follow. */
    void initialize();
    /** Shows the global row or the segment rows by the "Indiv" toggle. */
    void indivButtonClicked();
    /** The path mode 0..2: with "Indiv" on, the 4-0 row shows only in the looping mode 1. */
    void setPathMode (int mode);

    void resized() override;
    void colorMapping() override;

    static constexpr int numSegments = 5;
    static constexpr int loopingMode = 1;

    juce::Label timeLabel;
    juce::TextButton indivButton;
    PathTimeKnob globalTime;
    std::array<PathTimeKnob2, numSegments> indivTimes;

private:
    void showClosingSegment();

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_PathIndivButton> indivLook;
    int pathMode = 0;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> indivAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathTimePanel)
};

#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_VecXyNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One segment row of the path timing: the segment's caption ("0-1" .. "4-0"), its time and its
    multiplier, used while each segment has its own time. */
class PathTimeKnob2 : public ZuGuiBase
{
public:
    PathTimeKnob2();
    ~PathTimeKnob2() override;

    /** Binds segment `index` 0..4: the time to `paramId` + (index + 1), the multiplier to
        `paramId` + "mul" + (index + 1). */
    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String paramId, int index);
    /** Time 0.785 and multiplier 0; the parameters follow. */
    void initialize();

    void resized() override;
    void colorMapping() override;

    /** The caption of segment i: from point i to the next, the last one back to point 0. */
    static juce::String segmentCaption (int index);

    juce::Label segmentLabel;
    FxKnob time, mul;

private:
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_VecXyNumbBox> look;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> timeAttachment, mulAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathTimeKnob2)
};

#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuPairOfModKnobs.h"
#include "gui/lookandfeel/ZuCLAF_VecXyNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The path timing's global row: the time of every segment (1 .. 1000 ms) with its two
    modulation slots, and its multiplier (x 1 .. x 30), shown side by side. */
class PathTimeKnob : public ZuGuiBase
{
public:
    PathTimeKnob();
    ~PathTimeKnob() override;

    /** Binds the time to `paramId`, its slots, and the multiplier to `paramId` + "mul". */
    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String paramId);
    /** Time 0.785, multiplier 0, both slots cleared; the parameters follow. */
    void initialize();

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool) override {}

    FxKnob time, mul;
    ZuPairOfModKnobs mod { true };

    static constexpr double defaultTime = 0.785;

private:
    juce::SharedResourcePointer<ZuCLAF_VecXyNumbBox> look;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> timeAttachment, mulAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathTimeKnob)
};

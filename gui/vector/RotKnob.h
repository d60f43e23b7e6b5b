#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuPairOfModKnobs.h"
#include "gui/lookandfeel/ZuCLAF_VecXyNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A rotary-motion value with its two modulation slots: the speed (0.01 .. 1 Hz) or the width
    (0 .. 100). */
class RotKnob : public ZuGuiBase
{
public:
    explicit RotKnob (bool isSpeed);
    ~RotKnob() override;

    /** Binds the box and its slots to the parameter, replacing an earlier binding. */
    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String paramId);
    /** 0.3 with both slots cleared; the parameters follow. */
    void initialize();

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool) override {}

    const bool isSpeed;
    FxKnob knob;
    ZuPairOfModKnobs mod { true };

    static constexpr double defaultValue = 0.3;

private:
    juce::SharedResourcePointer<ZuCLAF_VecXyNumbBox> look;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotKnob)
};

#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuPairOfModKnobs.h"
#include "gui/lookandfeel/ZuCLAF_VecXyNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One of the vector XY pad's number boxes ("X" or "Y", -100 .. +100) with the two
    modulation slots of its parameter. Every change of its value, from a drag, the pad or the
    host, asks the centre panel above it to move the pad's handle. */
class VecOsc_XyKnob : public ZuGuiBase
{
public:
    VecOsc_XyKnob();
    ~VecOsc_XyKnob() override;

    /** Names the box and binds it and its slots to the parameter, replacing an earlier binding. */
    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String name, juce::String paramId);
    /** 0.5 with both slots cleared; the parameters follow. */
    void initialize();

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool) override {}

    FxKnob box;
    ZuPairOfModKnobs mod { true };

private:
    juce::SharedResourcePointer<ZuCLAF_VecXyNumbBox> look;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_XyKnob)
};

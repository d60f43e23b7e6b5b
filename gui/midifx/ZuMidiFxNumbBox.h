#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_MinMaxNumbBoxSlider.h"
#include "gui/lookandfeel/ZuCLAF_RackFxNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A number box with a name caption, as the MIDI-effect panels embed it: an up-down dragged
    value in one of two looks. The owner places the caption and sets the box's tooltip and value
    text on `knob` directly. */
class ZuMidiFxNumbBox : public ZuGuiBase
{
public:
    /** trim: the knob leaves a sliver of the box's height free at the bottom. The size factor
        plays no part. */
    ZuMidiFxNumbBox (juce::String name, bool trim, float sizeFactor);
    ~ZuMidiFxNumbBox() override;

    /** Binds the box to the parameter, replacing an earlier binding, and makes it learnable. */
    void setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);
    /** Slot 0 is the box; other slots do nothing. */
    void setValue (int slot, float value);
    void initKnobUnit (float value);
    /** 0 the rack's flat box, 1 the rounded box; other values keep the look. */
    void changeLnf (int lookIndex);
    void setNumbBoxOutlineColor (juce::Colour colour);
    void setTextColor (juce::Colour colour);
    /** The box's own fill and the knob's background. */
    void setBgColor (juce::Colour colour);
    /** The knob's background only. */
    void setBoxBgColor (juce::Colour colour);

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::SharedResourcePointer<ZuCLAF_RackFxNumbBox> defaultLook;
    juce::SharedResourcePointer<ZuCLAF_MinMaxNumbBoxSlider> alternativeLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::Label nameLabel;
    FxKnob knob;
    const bool trimFlag;
    const juce::String boxName;
    juce::Colour bgColor { 0xff202020 };

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFxNumbBox)
};

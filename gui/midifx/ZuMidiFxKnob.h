#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/lookandfeel/ZuCLAF_MidiFxKnob.h"

/** A knob that fills its own small unit panel, as the MIDI-effect panels embed it. The owner
    names the knob, sets its tooltip, properties and value text on `knob` directly. */
class ZuMidiFxKnob : public ZuMidiFxPanelBase
{
public:
    ZuMidiFxKnob();
    ~ZuMidiFxKnob() override;

    /** Binds the knob to the parameter, replacing an earlier binding, and makes it learnable. */
    void setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);
    /** Slot 0 is the knob; other slots do nothing. */
    void setKnobVal (int slot, float value);
    void initKnobUnit (float value);
    void setBgColor (juce::Colour colour);
    void setTrkBgColor (juce::Colour colour);
    void setTextColor (juce::Colour colour);

    /** The unit's frame reacts to enablement; the knob alone does not. */
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::SharedResourcePointer<ZuCLAF_MidiFxKnob> knobLook;
    juce::Rectangle<int> knobArea;
    FxKnob knob;
    juce::Colour bgColor { 0xff202020 };

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFxKnob)
};

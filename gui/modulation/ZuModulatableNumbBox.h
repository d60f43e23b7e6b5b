#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/modulation/FxModKnob.h"
#include "gui/modulation/ModSlotBoxLayout.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_ModKnob.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A captioned number box for a modulatable parameter with its two modulation slots, stacked
    below the box or in a column beside it. Built without slots it still binds them (hidden),
    so the slot parameters behave the same whichever box shows the parameter. */
class ZuModulatableNumbBox : public ZuGuiBase
{
public:
    ZuModulatableNumbBox (juce::String caption, bool stacked, float slotColumnFraction, bool withSlots);
    ~ZuModulatableNumbBox() override;

    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String paramId);
    void setBgColor (juce::Colour const&);
    void setBoxBgColor (juce::Colour const&);
    void setLabelTextColor (juce::Colour);
    void setModknobOutlineColor (juce::Colour);

    void resized() override { resize_guiBounds(); }
    void resize_guiBounds() override;

private:
    juce::SharedResourcePointer<ZuCLAF_NumbBox> boxLook, boxLook2;
    juce::SharedResourcePointer<ZuCLAF_ModKnob> modKnobLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;

public:
    juce::Label label;
    FxKnob valueBox;
    FxModKnob modKnob1, modKnob2;

private:
    float slotColumnFraction;
    bool stacked;
    juce::String captionText;
    juce::Colour bgColor { 0xff202020 };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuModulatableNumbBox)
};

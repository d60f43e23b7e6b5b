#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/modulation/FxModKnob.h"
#include "gui/modulation/ModSlotBoxLayout.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_ModKnob.h"
#include "gui/lookandfeel/ZuCLAF_RackFxNumbBox.h"
#include "dsp/VantorTables.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The effect racks' modulatable number box: caption, value box with a bar, two modulation
    slots, and for a dry/wet control an optional exponential-curve toggle bound to the mix
    parameter's "_exp" switch, which also switches the box's dry/wet text. */
class ZuModulatableNumbBox2 : public ZuGuiBase
{
public:
    ZuModulatableNumbBox2 (juce::String caption, bool stacked, float slotColumnFraction);
    ~ZuModulatableNumbBox2() override;

    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String paramId);
    /** Adds the curve toggle; call before setAttachments so the toggle gets bound. */
    void setCurveButtonFlag();
    /** Installs the dry/wet text for the toggle's current state. */
    void curveButtonClicked();
    /** 0 value; 1, 2 depth of slot 1, 2; 3, 4 source of slot 1, 2. */
    void setValue (int index, float value);
    void initKnobUnit (float value);
    void setLabelSetting (float fontSize, juce::String fontFace, juce::Justification, juce::Colour bg, juce::Colour text);
    void colorMapping() override;
    void handleKnobColorMap (int skin);
    void setBgColor (juce::Colour const&);
    void setModknobOutlineColor (juce::Colour);

    /** "dry / wet" of a mix value 0..1: linear, or along the square-root / x^1.5 pair. */
    static juce::String dryWetText (double value, bool exponential, const VantorTables&);

    void resized() override { resize_guiBounds(); }
    void resize_guiBounds() override;

private:
    juce::SharedResourcePointer<ZuCLAF_RackFxNumbBox> boxLook, boxLook2;
    juce::SharedResourcePointer<ZuCLAF_ModKnob> modKnobLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> curveLook;
    juce::SharedResourcePointer<VantorTables> tables;

public:
    juce::Label label;
    FxKnob valueBox;
    FxModKnob modKnob1, modKnob2;
    std::unique_ptr<juce::TextButton> curveButton;

private:
    float slotColumnFraction;
    bool stacked;
    bool curveFlag = false;
    juce::String captionText;
    juce::Colour bgColor { 0xff202020 };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> curveAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuModulatableNumbBox2)
};

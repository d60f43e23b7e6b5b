#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/vector/RotDirButton.h"
#include "gui/vector/RotKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_PowerButton.h"
#include "gui/lookandfeel/ZuCLAF_VecXyNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The rotary motion of the vector mixing position: on/off, direction, start phase, speed with
    its multiplier, and width. While the motion is off only the power toggle and the "RM"
    caption show. */
class RotMotionPanel : public ZuGuiBase
{
public:
    RotMotionPanel();
    ~RotMotionPanel() override;

    /** Binds every control, then shows or hides them by the power state. */
    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** Motion off, direction 0, random phase, speed and width 0.3 with empty slots, multiplier
        x 5.01; the parameters follow. */
    void initialize();
    /** Shows the controls while the motion is on, hides them while it is off. */
    void powerButtonClicked();

    void resized() override;
    void colorMapping() override;

    juce::Label titleLabel, speedLabel, widthLabel, phaseLabel;
    MappableButton powerButton;
    RotDirButton dirButton;
    RotKnob speed { true };
    FxKnob speedMul;
    RotKnob width { false };
    FxKnob phase;

    static constexpr double initialSpeedMul = 0.2111;

private:
    void setUpCaption (juce::Label&, const juce::String& text, float fontsize);
    void applyBoxColours (FxKnob&);

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_PowerButton> powerLook;
    juce::SharedResourcePointer<ZuCLAF_VecXyNumbBox> boxLook;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> phaseAttachment, speedMulAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotMotionPanel)
};

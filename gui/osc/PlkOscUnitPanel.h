#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/osc/OscOctButton.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/modulation/ZuPairOfModKnobs.h"
#include "gui/lookandfeel/ZuCLAF_DecSlider.h"
#include "gui/lookandfeel/ZuCLAF_Knob2_flat.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"
#include "gui/lookandfeel/ZuCLAF_PathIndivButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One plucked-string oscillator: power, "AMP Env" and velocity in the header, the Treble,
    Pluck Pos and Body knobs, the decay slider with its modulation slots, the octave row between
    the pitch read-outs, and the Tune and Fine knobs below the frame. */
class PlkOscUnitPanel : public ZuGuiBase
{
public:
    explicit PlkOscUnitPanel (int unitIndex);
    ~PlkOscUnitPanel() override;

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool) override {}

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void initialize() {}
    void tuneFineValChanged (int which);
    /** Power off disables the unit's controls and hides "AMP Env"; then the envelope rule. */
    void unitOnOffIsChanged();
    /** While the amplifier envelope shapes the unit, velocity, decay and pluck position have no
        say: they are disabled, and the velocity and decay captions dim. */
    void ampButtonClicked();
    void cteateBgPath();

    enum ToneKnob { treble = 0, pluckPos = 1, body = 2 };
    const int unitIndex;

private:
    void setUpLabel (juce::Label&, const juce::String& text, float fontSize);
    juce::Colour captionColour (bool active) const;

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_OnOffButton> powerLook;
    juce::SharedResourcePointer<ZuCLAF_NumbBox> numbBoxLook;
    juce::SharedResourcePointer<ZuCLAF_PathIndivButton> toggleLook;
    juce::SharedResourcePointer<ZuCLAF_Knob2_flat> flatKnobLook;
    juce::SharedResourcePointer<ZuCLAF_DecSlider> decayLook;

public:
    juce::Label title;
    MappableButton powerButton;
    ZuModulatableKnob tuneKnob { 2 }, fineKnob { 2 };
    OscOctButton octave;
    juce::Label semitoneReadout, centReadout;
    MappableButton ampEnvButton;
    std::array<ZuModulatableKnob, 3> toneKnobs { ZuModulatableKnob (2), ZuModulatableKnob (2), ZuModulatableKnob (2) };
    juce::Slider decaySlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    ZuPairOfModKnobs decayMod { true };
    juce::Label decayLabel, velocityLabel;
    FxKnob velocityBox;
    juce::Rectangle<float> mainFrame, leftBox, middleBox, rightBox;
    juce::DrawableComposite bgLayer;
    juce::DrawablePath frameFill, frameOutline, boxFill;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment, ampEnvAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> velocityAttachment, decayAttachment;
    bool bgAdded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlkOscUnitPanel)
};

#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/osc/OscOctButton.h"
#include "gui/vector/XyControlPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One phase-distortion oscillator: power, title, phase box, octave row and the two pitch
    read-outs in a framed header, the Tune and Fine knobs, and the breakpoint editor. */
class PdOscUnitPanel : public ZuGuiBase
{
public:
    explicit PdOscUnitPanel (int unitIndex);
    ~PdOscUnitPanel() override;

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool on) override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    /** Tune, Fine and phase to 0 with empty slots, octave 0, power on, breakpoint centred. */
    void initialize();
    /** 0 rewrites the semitone read-out, 1 the cent read-out; others nothing. */
    void tuneFineValChanged (int which);
    /** Dims the title and disables or hides the pitch controls while the unit is off. */
    void unitOnOffIsChanged();
    void createBgImg();

    const int unitIndex;

private:
    void setUpLabel (juce::Label&, const juce::String& text, float fontSize);

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_NumbBox> numbBoxLook;
    juce::SharedResourcePointer<ZuCLAF_OnOffButton> powerLook;

public:
    juce::Label title;
    OscOctButton octave;
    ZuModulatableKnob tuneKnob { 2 }, fineKnob { 2 };
    MappableButton powerButton;
    juce::Label semitoneReadout, centReadout, phaseLabel;
    FxKnob phaseKnob;
    XyControlPanel breakpointEditor;
    juce::Rectangle<float> headerFrame;
    juce::DrawableComposite bgLayer;
    juce::DrawablePath frameFill, frameOutline;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> phaseAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdOscUnitPanel)
};

#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/osc/OscOctButton.h"
#include "gui/osc/TwoOscWavePanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"

/** One oscillator of the analogue page: a header box with power, title, start phase, octave
    row and tune/fine read-outs; the Tune, Fine and PW knobs; the saw/pulse balance. Switched
    off, the strip dims its title, disables what has no audible effect and hides the read-outs
    and the phase box. Message thread only. */
class TwoOscUnitPanel : public ZuGuiBase
{
public:
    explicit TwoOscUnitPanel (int index);
    ~TwoOscUnitPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void initialize();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void resized() override;
    /** The header box and the connector towards the page's middle column. */
    void createBgImg();
    /** 0 refreshes the tune read-out, 1 the fine read-out; other values do nothing. */
    void tuneFineValChanged (int which);
    /** Applies the power toggle's state to the strip. */
    void unitOnOffIsChanged();

private:
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_NumbBox> numbBoxLook;
    juce::SharedResourcePointer<ZuCLAF_OnOffButton> onOffLook;
    const int index;
    juce::Rectangle<float> stripRect, boxRect;

public:
    juce::Label title;
    OscOctButton octaveRow;
    ZuModulatableKnob tuneKnob { 2 }, fineKnob { 2 }, pwKnob { 2 };
    MappableButton powerButton;
    juce::Label tuneReadout, fineReadout, waveCaption, phaseCaption;
    FxKnob phaseKnob;
    TwoOscWavePanel wavePanel;

private:
    juce::DrawablePath boxFill, boxOutline, connector;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> phaseAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoOscUnitPanel)
};

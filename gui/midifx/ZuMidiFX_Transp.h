#pragma once

#include "gui/midifx/ZuMidiFxKnob.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/midifx/myMidiKeyComp2.h"

class MidiFxTranspData;

/** The transposer unit: a knob of -12 to +12 semitones over a two-octave keyboard that lights
    the key of the current transposition and sets it when a key is clicked. The keyboard
    follows the knob one asynchronous update after the last change, so a drag or a burst of
    automation lights a key once. Message thread only. */
class ZuMidiFX_Transp : public ZuMidiFxPanelBase
{
public:
    explicit ZuMidiFX_Transp (MidiFxTranspData& data);
    ~ZuMidiFX_Transp() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& presetName) override;
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    /** "+12 st" .. "0 st" .. "-12 st". */
    static juce::String semitoneText (double value);

    static constexpr double widthFactor = 0.8565021753311157;

    ZuMidiFxKnob tpKnob;
    myMidiKeyComp2 keyDisplay;
    juce::Path ctrlAreaPath;

private:
    MidiFxTranspData& fxData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_Transp)
};

#pragma once

#include "gui/midifx/ZuMidiFxKnob.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"

class MidiFxOctData;

/** The octave unit of the MIDI-effect rack: one knob that shifts incoming notes by -2 to +2
    octaves. The smallest unit panel, and the pattern the others follow: bind once, write and
    restore the unit tree, recolour, lay out from the body area. Message thread only. */
class ZuMidiFX_Oct : public ZuMidiFxPanelBase
{
public:
    explicit ZuMidiFX_Oct (MidiFxOctData& data);
    ~ZuMidiFX_Oct() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    /** The knob's text: the whole octaves, signed when above 0 ("-2" .. "+2"). */
    static juce::String octaveText (double value);

    static constexpr double widthFactor = 0.511210024356842;

    ZuMidiFxKnob octKnob;
    juce::Path bodyShape;

private:
    MidiFxOctData& fxData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_Oct)
};

#pragma once

#include "gui/osc/OctaveButtonRow.h"

/** The three-button row: a sub-oscillator's octave "-2" to "0" over a parameter 0..2, or, after
    setMasterButtonFlag, the master oscillator "---", "Osc1", "Osc2". It fills its own area. */
class OscOctButton2 : public OctaveButtonRow
{
public:
    OscOctButton2();
    ~OscOctButton2() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

    void setMasterButtonFlag();
    void setFontSize (float factor);
    void setBgColor (juce::Colour);
    void setOutlineColor (juce::Colour);
    void setFocusColor (juce::Colour);
    void setButtonOffColor (juce::Colour);
    void setButtonOnColor (juce::Colour);
    void setTextOffColor (juce::Colour);
    void setTextOnColor (juce::Colour);

    juce::Colour rowColor { 0xff202020 };

private:
    void setOnEveryButton (const juce::Identifier& property, const juce::var& value);
    void setOnEveryButton (int colourId, juce::Colour colour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscOctButton2)
};

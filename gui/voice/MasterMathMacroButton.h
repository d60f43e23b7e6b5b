#pragma once

#include "gui/foundation/SelectorButtonStrip.h"

/** The page of the amp section: "MASTER", "MATH" or "MACRO". Every change, and the binding
    itself, shows the chosen page, so the section opens on the stored page. */
class MasterMathMacroButton : public SelectorButtonStrip
{
public:
    MasterMathMacroButton();
    ~MasterMathMacroButton() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);
    void colorMapping() override;
    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    void selectedValueChanged (int value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterMathMacroButton)
};

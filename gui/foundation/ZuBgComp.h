#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A plain opaque background: fills itself with one colour. Its owner sets the colour, makes
    it opaque and buffered, adds it first and sends it to the back. */
class ZuBgComp : public juce::Component
{
public:
    explicit ZuBgComp (juce::Colour colour = juce::Colours::black);

    void setColour (juce::Colour newColour);
    juce::Colour getColour() const noexcept { return colour; }

    void paint (juce::Graphics&) override;

private:
    juce::Colour colour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuBgComp)
};

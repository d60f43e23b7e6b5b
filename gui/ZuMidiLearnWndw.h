#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The MIDI-learn window of one parameter, shown in a call-out box that owns it. A stand-in with its final shape: it shows nothing yet. */
class ZuMidiLearnWndw : public juce::Component
{
public:
    ZuMidiLearnWndw (juce::Component* widgetParent, juce::String paramId, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::String ccText);
    ~ZuMidiLearnWndw() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiLearnWndw)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VantorAudioProcessorEditor;

/** The save-as form (name, author, category, rating), shown in a call-out box. A stand-in with its final shape: it shows nothing yet. */
class ZuSaveAsWndw : public juce::Component
{
public:
    ZuSaveAsWndw (VantorAudioProcessorEditor& editor, juce::ValueTree presetInfo, juce::String presetName, juce::String author, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour);
    ~ZuSaveAsWndw() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuSaveAsWndw)
};

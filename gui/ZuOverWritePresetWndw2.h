#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VantorAudioProcessorEditor;

/** The editor's question whether to overwrite an existing preset file ("Overwrite" or "Save as new"), shown in a call-out box. A stand-in with its final shape: it shows nothing yet. */
class ZuOverWritePresetWndw2 : public juce::Component
{
public:
    ZuOverWritePresetWndw2 (VantorAudioProcessorEditor& editor, juce::String fileName, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour);
    ~ZuOverWritePresetWndw2() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuOverWritePresetWndw2)
};

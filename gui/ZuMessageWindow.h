#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The overlay message shown over the whole editor (title, message, text size factor and six
    colours). An empty shell so far: the editor can own one; its drawing and its click that
    closes it come with the editor's preset commands. */
class ZuMessageWindow : public juce::Component
{
public:
    ZuMessageWindow (juce::String title, juce::String message, float textSizeFactor,
                     juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMessageWindow)
};

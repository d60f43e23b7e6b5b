#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The overlay message shown over the whole editor (title, message, text size factor and six
    colours). A shell so far: the editor owns one at a time and a click on it closes it; its
    drawing comes with the preset browser's dialogs. */
class ZuMessageWindow : public juce::Component
{
public:
    ZuMessageWindow (juce::String title, juce::String message, float textSizeFactor,
                     juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour);

    /** Asks the enclosing editor to close the window. */
    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMessageWindow)
};

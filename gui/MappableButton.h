#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text button that carries the ID of the parameter it is bound to, for its MIDI learn. A
    stand-in with its final shape: the right-click learn window is not built yet, so a click
    of either button behaves as on a plain text button. */
class MappableButton : public juce::TextButton
{
public:
    MappableButton() = default;
    ~MappableButton() override = default;

    juce::String paramID;   // empty until the owner binds the button

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableButton)
};

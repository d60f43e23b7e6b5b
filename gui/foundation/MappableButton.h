#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text button that a right click binds to a MIDI controller: it opens the learn window for
    the parameter in paramID instead of pressing the button. A left click is a plain click. */
class MappableButton : public juce::TextButton
{
public:
    MappableButton() = default;
    ~MappableButton() override;

    void mouseDown (const juce::MouseEvent&) override;

    juce::String paramID;   // the bound parameter; the owner sets it after attaching the button

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableButton)
};

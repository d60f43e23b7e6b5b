#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A list of the preset browser. Keys move the selection as in any list; a key that changed
    the selection is handed to the list's model, which tells the browser. Every other key goes
    on to the host, so typing into a list never swallows the host's shortcuts. */
class ZuListBox : public juce::ListBox
{
public:
    ZuListBox (const juce::String& name, juce::ListBoxModel* listModel);

    bool keyPressed (const juce::KeyPress&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuListBox)
};

// Shared by the two racks' preset tests: what a rack header's preset menu shows as current.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The names the header's preset menu ticks among the files of `folder`, joined by commas. */
template <typename Header>
juce::String tickedPresetNames (Header& header, const juce::File& folder)
{
    juce::PopupMenu menu;
    header.addFilesToMenu (menu, folder.getFullPathName());
    juce::StringArray names;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().isTicked)
            names.add (it.getItem().text);
    return names.joinIntoString (",");
}

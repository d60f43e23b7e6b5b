// Shared by the two racks' preset tests: what a rack header's preset menu shows as current.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A preset menu as one line: items "text", "*" after a ticked one and "(off)" after a greyed
    one, sub-menus "name{...}"; separators are left out. */
inline juce::String presetMenuLine (const juce::PopupMenu& menu)
{
    juce::StringArray parts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
            parts.add (item.text + "{" + presetMenuLine (*item.subMenu) + "}");
        else if (! item.isSeparator)
            parts.add (item.text + (item.isTicked ? "*" : "") + (item.isEnabled ? "" : "(off)"));
    }
    return parts.joinIntoString (" ");
}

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

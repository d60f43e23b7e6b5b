#pragma once

#include <juce_core/juce_core.h>

/** How a text setting is stored in the settings file so that it comes back byte for byte.

    A folder's path is kept as the bytes the disk holds, which need not be UTF-8 (a folder from
    an old archive or another locale). The file is XML, and XML carries only characters: the
    framework's writer would turn such bytes into references to characters that XML does not
    allow (no standard parser reads the file then) and that read back as other bytes. So text
    that XML can carry as it is (well-formed UTF-8 of characters XML allows) is stored as it is,
    as before; any other text is stored marked: "bytes:", then the text with each byte that is
    no such character, and each "%", written as "%" and two upper-case hex digits.

    Reading takes a value as marked only when it is exactly what storing its decoded bytes
    gives, so text that merely starts with "bytes:" (typed by a user, or in a file of an earlier
    version) is read as it stands. */
class SettingsText
{
public:
    /** The text to put into the settings file for `text` (its bytes as the string holds them). */
    static juce::String stored (const juce::String& text);

    /** The text a value of the settings file stands for: the bytes a marked value holds, else
        the value itself. */
    static juce::String read (const juce::String& value);

    /** Both, on every string property of a tree (the wave loader's folders and bookmarks). */
    static juce::ValueTree storedTree (const juce::ValueTree& tree);
    static void readTree (juce::ValueTree& tree);

    static constexpr const char* marker = "bytes:";
};

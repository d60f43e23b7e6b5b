#pragma once

#include "gui/browser/ZuPresetDataBaseData.h"

/** Reads the preset library into the browser's database. Presets are the ".vantor" files of
    every folder below the root, at any depth; files lying in the root itself are not presets
    of any folder and are left out. Only the root element's attributes are used. Runs
    synchronously on the caller's thread, and only when a caller asks for it. */
class ZuPresetScan
{
public:
    /** Tag of the root element of a preset file: the tag the processor writes its state under. */
    static constexpr const char* presetRootTag = "VANTOR";
    /** Extension of preset files, matched case-sensitively. */
    static constexpr const char* presetExtension = ".vantor";

    /** Replaces the holder's rows and folder list with what lies below root. A root that is
        missing or unreadable gives no rows and no folders; files that are not presets of this
        synth (empty, broken or truncated XML, binary data, another root tag) are skipped
        quietly, and row ids stay consecutive. Hidden folders and files are neither listed nor
        entered, and a folder reached again through a symbolic link to one of its own parents
        is not entered a second time, so every scan ends. */
    static void scan (const juce::File& root, ZuPresetDataBaseData& holder);

private:
    static void collectFolders (const juce::File& folder, juce::StringArray& openFolders,
                                juce::Array<juce::File>& result);
    static juce::Array<juce::File> presetFilesOf (const juce::File& folder);
    static bool readRow (const juce::File& file, ZuPresetDataBaseRow& row);
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The file side of single-unit presets: scanning a unit's preset folder into a menu and
    choosing the preset an arrow steps to (saving goes through PresetSaveFlow). */
class UnitPresetFiles
{
public:
    /** Scans `folder` into `files` (cleared first) and adds one item per preset to `menu`: a
        sub-menu for each subfolder at any depth (hidden ones skipped, ordered by path, named
        by their last path component, holding the files directly in them), then the folder's
        own presets. Item ids run from firstId in the order of `files`; the preset at
        currentPath is ticked wherever it stands. Links are followed but never round a cycle.
        A missing folder adds nothing. */
    static void scan (juce::PopupMenu& menu, const juce::File& folder, const juce::String& extension,
                      const juce::String& currentPath, juce::StringArray& files, int firstId);

    /** The index of `files` that the next (or previous) arrow loads, or -1 for none. From the
        current preset it steps and wraps; a current preset outside the list goes to the first;
        without one, next loads the first and previous the second-to-last (the only one when
        there is one). */
    static int arrowIndex (bool next, const juce::String& currentPath, const juce::StringArray& files);
};

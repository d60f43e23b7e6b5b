#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The file side of single-unit presets: scanning a unit's preset folder into a menu, choosing
    the preset an arrow steps to, and writing a preset file so that a failed write never
    destroys the file it was to replace. */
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

    /** Writes the XML to a temporary file beside the target and moves it over the target.
        Fails, with the target untouched and a reason for the user, when either step fails. */
    static juce::Result write (const juce::XmlElement& xml, const juce::File& target);
};

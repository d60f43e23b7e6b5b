#pragma once

#include "gui/foundation/UnitPresetDialogs.h"
#include "plugin/PresetFileIO.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ZuEditorHost;

/** Saving the preset files of a rack, a unit or an envelope shape, one flow for all of them:
    "Save" over the current file and "Save as..." through the save chooser. A file that exists
    under the name the save writes (the extension added) is replaced only after "Overwrite" in
    the question beside the panel's Menu button; every write goes through PresetFileIO's one
    replacing routine; every refusal is told as the editor tells it: the folder-permission
    message, "Preset folder not found" beside the Menu button, or the reason in the message
    window. Nothing is written before the user agreed, and nothing of a refused save. Message
    thread; the panel that keeps it outlives it. */
class PresetSaveFlow
{
public:
    /** What the panel gives the flow. */
    struct Hooks
    {
        /** The editor the panel sits in; null outside one (then nothing is told). */
        std::function<ZuEditorHost*()> editor;
        /** The document to save under a file name without extension; null when there is
            nothing to save. */
        std::function<std::unique_ptr<juce::XmlElement> (const juce::String& name)> document;
        /** Shows "Preset folder not found" beside the panel's Menu button. */
        std::function<void()> folderNotFound;
        /** The button the overwrite question points at, and the component that hosts it (the
            editor when null). */
        std::function<juce::Component*()> anchor, questionHost;
        /** A file was saved under a name chosen in the chooser. */
        std::function<void (const juce::File&)> savedAs;
    };

    PresetSaveFlow (juce::String extensionWithDot, Hooks);

    /** The extension a chosen name gets, with its dot (for panels that learn it later). */
    void setExtension (juce::String extensionWithDot) { extension = std::move (extensionWithDot); }

    /** The choosers and the desktop; a null one keeps the present ones. */
    void setDialogs (std::unique_ptr<UnitPresetDialogs>);
    UnitPresetDialogs& dialogs() noexcept { return *presetDialogs; }

    /** "Save": writes over `file`, the current preset (through a link, to its target), telling
        a refusal. Returns whether it was written. */
    bool saveOver (const juce::File& file);

    /** "Save as...": `folder` (a path from the settings, made when missing) is where the
        chooser starts; an empty or relative one, or one that cannot be made, is refused. */
    void saveAs (const juce::String& folder);

    /** The chooser's answer: nothing on cancel, a refused name told, an existing file asked
        about, any other written. */
    void chosen (const SaveFileChooser::Choice&);

    /** Tells the user why a save was refused (nothing when it was saved). */
    void tell (const SaveOutcome&);

    /** The question for a file that exists under `fileName`. */
    static juce::String overwriteQuestion (const juce::String& fileName);

private:
    bool write (const juce::File& file);
    void writeChosen (const juce::File& file);
    void askOverwrite (const juce::File& file, const juce::File& folder);

    juce::String extension;
    Hooks hooks;
    std::unique_ptr<UnitPresetDialogs> presetDialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetSaveFlow)
    JUCE_DECLARE_NON_COPYABLE (PresetSaveFlow)
};

#pragma once

#include "gui/foundation/SaveFileChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** What the rack, unit and shape presets ask of the user and the desktop: a file to save to, a
    folder, and showing a folder in the file manager. The panels use the editor's own choosers;
    tests hand in their own answers. */
class UnitPresetDialogs
{
public:
    using FileCallback = std::function<void (const juce::File&)>;
    using SaveCallback = SaveFileChooser::Callback;

    virtual ~UnitPresetDialogs() = default;

    /** Asks for the one file to save to, starting in `folder`; `done` hears the folder the
        chooser showed and the name typed there (none on cancel). */
    virtual void chooseFileToSave (const juce::File& folder, const juce::String& pattern, SaveCallback done) = 0;
    /** Asks for a folder; `done` gets an empty file on cancel. */
    virtual void chooseFolder (FileCallback done) = 0;
    /** Shows the folder in the system's file manager. */
    virtual void showFolder (const juce::File& folder) = 0;

    /** The editor's own file choosers (drawn in its look, whatever the desktop offers), run
        asynchronously; a new one replaces a running one. A chooser opens inside the component
        `parent` answers when it opens (the editor), as the synth preset's chooser does: it then
        stays with the editor's window, which has the focus again once it closes. Without one
        it is a window of its own. */
    static std::unique_ptr<UnitPresetDialogs> createForEditor (std::function<juce::Component*()> parent = {});
};

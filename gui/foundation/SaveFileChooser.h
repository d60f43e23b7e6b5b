#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The chooser of the one file a save writes, in the editor's look (never the desktop's dialog):
    the folder's files, a name box and a confirm button that reads "Save". It asks nothing about
    an existing file: the saver asks, about the name the save really writes (the extension
    added). It answers with the folder it showed and the name typed there, so a name that leads
    out of that folder can be refused. Once it has answered its dialog, folder list and the
    list's reading thread are gone: a closed chooser reads no folder, whoever still holds it.
    Message thread. Destroying it closes its dialog without an answer. */
class SaveFileChooser
{
public:
    /** What the user confirmed. */
    struct Choice
    {
        juce::File folder;    // the folder the chooser showed
        juce::String name;    // the name typed there, as a path from that folder; empty when cancelled

        bool wasCancelled() const noexcept { return name.isEmpty(); }

        /** A file chosen in its own folder; an empty file is a cancel. */
        static Choice of (const juce::File& file);
    };
    using Callback = std::function<void (const Choice&)>;

    /** `start` is the folder to show, or a file in it whose name fills the name box. Without
        a parent the dialog is a window of its own on the desktop. */
    SaveFileChooser (const juce::String& title, const juce::File& start, const juce::String& pattern,
                     juce::Component* parent = nullptr);
    ~SaveFileChooser();

    /** Shows the dialog; `done` hears the answer once, after it closed. */
    void launch (Callback done);

    /** The dialog while it is open; none once the chooser has answered. */
    juce::FileChooserDialogBox* getDialog() noexcept { return dialog.get(); }

private:
    juce::TextEditor* nameField();
    void finished (int result);

    /** Closes the dialog and lets go of the browser, its folder list and its thread. */
    void release();

    juce::WildcardFileFilter filter;
    std::unique_ptr<juce::FileBrowserComponent> browser;
    std::unique_ptr<juce::FileChooserDialogBox> dialog;
    Callback callback;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SaveFileChooser)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveFileChooser)
};

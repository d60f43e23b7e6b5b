#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The chooser of the one file a save writes, in the editor's look (never the desktop's dialog):
    the folder's files, a name box and a confirm button that reads "Save". It asks nothing about
    an existing file: the saver asks, about the name the save really writes (the extension
    added). It answers with the folder it showed and the name typed there, so a name that leads
    out of that folder can be refused. Message thread. Destroying it closes its dialog without
    an answer. */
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

    juce::FileChooserDialogBox& getDialog() noexcept { return dialog; }

private:
    juce::TextEditor* nameField();
    void finished (int result);

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::FileChooserDialogBox dialog;
    Callback callback;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SaveFileChooser)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveFileChooser)
};

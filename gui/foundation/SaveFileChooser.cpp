#include "gui/foundation/SaveFileChooser.h"

namespace
{
// A single file is chosen: with folders selectable too, the confirm button reads "Choose" and an
// empty name answers with the folder itself.
constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
}

SaveFileChooser::Choice SaveFileChooser::Choice::of (const juce::File& file)
{
    if (file == juce::File())
        return {};
    return { file.getParentDirectory(), file.getFileName() };
}

SaveFileChooser::SaveFileChooser (const juce::String& title, const juce::File& start, const juce::String& pattern,
                                  juce::Component* parent)
    : filter (pattern, {}, {}),
      browser (saveFlags, start, &filter, nullptr),
      // No question of the dialog's own: it would ask about the name before the extension is
      // added, so "r1" would replace "r1.ext" unasked.
      dialog (title, {}, browser, false, browser.findColour (juce::AlertWindow::backgroundColourId), parent)
{
}

SaveFileChooser::~SaveFileChooser()
{
    callback = nullptr;
    if (dialog.isCurrentlyModal (false))
        dialog.exitModalState (0);
}

void SaveFileChooser::launch (Callback done)
{
    callback = std::move (done);
    dialog.centreWithDefaultSize (nullptr);
    juce::WeakReference<SaveFileChooser> self (this);
    dialog.enterModalState (true, juce::ModalCallbackFunction::create ([self] (int result)
    {
        if (self != nullptr)
            self->finished (result);
    }), false);
}

void SaveFileChooser::finished (int result)
{
    // Nothing of the dialog stays, on the desktop or in the editor, once it has answered.
    dialog.setVisible (false);
    if (auto* parent = dialog.getParentComponent())
        parent->removeChildComponent (&dialog);
    else if (dialog.isOnDesktop())
        dialog.removeFromDesktop();

    // Taken before the answer is told: its hearer may replace this chooser.
    auto done = std::move (callback);
    callback = nullptr;
    if (done == nullptr)
        return;

    Choice choice;
    if (result != 0)
    {
        choice.folder = browser.getRoot();
        const auto file = browser.getSelectedFile (0);
        choice.name = file.getParentDirectory() == choice.folder ? file.getFileName() : file.getRelativePathFrom (choice.folder);
    }
    done (choice);
}

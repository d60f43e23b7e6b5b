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
      browser (std::make_unique<juce::FileBrowserComponent> (saveFlags, start, &filter, nullptr)),
      // No question of the dialog's own: it would ask about the name before the extension is
      // added, so "r1" would replace "r1.ext" unasked.
      dialog (std::make_unique<juce::FileChooserDialogBox> (title, juce::String(), *browser, false,
                                                            browser->findColour (juce::AlertWindow::backgroundColourId), parent))
{
    // The name is what a save asks for, so the first focus goes to its field: the dialog wants
    // none of its own and the field comes first in the focus order. A window handed the input
    // focus gives the keyboard focus to its top component before it handles the keys that
    // follow; were the dialog to keep it there, the keys typed as its window appears would
    // reach the dialog and be dropped.
    dialog->setWantsKeyboardFocus (false);
    browser->setExplicitFocusOrder (1);
    if (auto* name = nameField())
    {
        name->setExplicitFocusOrder (1);
        // The field takes Escape for itself, before the Cancel button's shortcut could: Escape
        // cancels the chooser as Cancel does from the field too.
        name->onEscapeKey = [this]
        {
            if (dialog->isCurrentlyModal (false))
                dialog->exitModalState (0);
        };
    }
}

juce::TextEditor* SaveFileChooser::nameField()
{
    // The browser's one text field of its own; the folder box keeps its editor inside itself.
    for (auto* child : browser->getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            return field;
    return nullptr;
}

SaveFileChooser::~SaveFileChooser()
{
    callback = nullptr;
    if (dialog != nullptr && dialog->isCurrentlyModal (false))
        dialog->exitModalState (0);
    release();
}

void SaveFileChooser::release()
{
    if (dialog == nullptr)
        return;
    dialog->setVisible (false);
    if (auto* parent = dialog->getParentComponent())
        parent->removeChildComponent (dialog.get());
    else if (dialog->isOnDesktop())
        dialog->removeFromDesktop();
    // The browser re-reads its folder on a thread of its own and again whenever the process
    // comes to the front; the dialog shows the browser, so it goes first.
    dialog.reset();
    browser.reset();
}

void SaveFileChooser::launch (Callback done)
{
    jassert (dialog != nullptr);   // one answer per chooser
    if (dialog == nullptr)
        return;
    callback = std::move (done);
    dialog->centreWithDefaultSize (nullptr);
    juce::WeakReference<SaveFileChooser> self (this);
    // Modal with the focus: the name field takes it as soon as the window has the input focus
    // (at once inside a focused editor), its proposed name selected to be typed over.
    dialog->enterModalState (true, juce::ModalCallbackFunction::create ([self] (int result)
    {
        if (self != nullptr)
            self->finished (result);
    }), false);
}

void SaveFileChooser::finished (int result)
{
    // Taken before the answer is told: its hearer may replace this chooser.
    auto done = std::move (callback);
    callback = nullptr;

    Choice choice;
    if (result != 0 && browser != nullptr)
    {
        choice.folder = browser->getRoot();
        const auto file = browser->getSelectedFile (0);
        choice.name = file.getParentDirectory() == choice.folder ? file.getFileName() : file.getRelativePathFrom (choice.folder);
    }

    // Nothing of the dialog stays, on the desktop or in the editor, once it has answered, and
    // nothing of it reads its folder any more.
    release();

    if (done != nullptr)
        done (choice);
}

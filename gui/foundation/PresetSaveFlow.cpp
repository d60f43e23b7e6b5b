/*
 * Runs a panel's preset saves from the click to the file and the message. "Save" goes straight to
 * the write, while "Save as..." prepares the folder, opens the chooser and sorts its answer: a
 * free name is written at once, a taken one waits for the overwrite question, whose answer either
 * writes or starts the chooser again. Chooser and question answer through callbacks that hold the
 * flow weakly. Editor, document and anchor are asked from the hooks when needed and may be null.
 */
#include "gui/foundation/PresetSaveFlow.h"

#include "gui/browser/ZuOverWritePresetWndw.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuEditorHost.h"
#include "model/ZuFilePath.h"

namespace
{
// The question is drawn as every preset question of the panels.
constexpr juce::uint32 questionDark = 0xff303030, questionLight = 0xffdddddd;
} // namespace

PresetSaveFlow::PresetSaveFlow (juce::String extensionWithDot, Hooks h)
    : extension (std::move (extensionWithDot)), hooks (std::move (h))
{
    // The choosers open inside the panel's editor, so they stay with its window.
    presetDialogs = UnitPresetDialogs::createForEditor ([this]() -> juce::Component* {
        // Looked up on each call instead of kept, so a panel may build the flow before it has an
        // editor.
        auto* editor = hooks.editor != nullptr ? hooks.editor() : nullptr;
        return editor != nullptr ? &editor->popupParent() : nullptr;
    });
}

void PresetSaveFlow::setDialogs (std::unique_ptr<UnitPresetDialogs> dialogs)
{
    if (dialogs != nullptr)
        presetDialogs = std::move (dialogs);
}

juce::String PresetSaveFlow::overwriteQuestion (const juce::String& fileName)
{
    return "\"" + fileName + "\" already exists.";
}

bool PresetSaveFlow::saveOver (const juce::File& file)
{
    return write (file);
}

void PresetSaveFlow::saveAs (const juce::String& folder)
{
    // A folder the settings name is made when first needed; one that cannot be is not found.
    const auto made = PresetFileIO::makeFolder (juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File());
    if (! made.wasSaved())
    {
        tell (made);
        return;
    }

    // The chooser's answer may come after the flow is gone; the weak reference then reads null and
    // the answer is dropped.
    juce::WeakReference<PresetSaveFlow> self (this);
    presetDialogs->chooseFileToSave (juce::File (folder), "*" + extension, [self] (const SaveFileChooser::Choice& choice)
    {
        if (self != nullptr)
            self->chosen (choice);
    });
}

void PresetSaveFlow::chosen (const SaveFileChooser::Choice& choice)
{
    if (choice.wasCancelled())
        return;

    // The checks below must use this file, not the typed name: with the extension ".abc", a typed
    // "Lead" could miss an existing "Lead.abc".
    const auto target = PresetFileIO::chosenFile (choice.folder, choice.name, extension);
    if (! target.wasSaved())
    {
        tell (target);
        return;
    }

    // A link names a file the user has, even when what it points at is gone.
    if (target.file.exists() || target.file.isSymbolicLink())
        askOverwrite (target.file, choice.folder);
    else
        writeChosen (target.file);
}

void PresetSaveFlow::writeChosen (const juce::File& file)
{
    // The hook runs only after a successful write, so a refused file is never announced; saveOver
    // skips it because no new name was chosen.
    if (write (file) && hooks.savedAs != nullptr)
        hooks.savedAs (file);
}

bool PresetSaveFlow::write (const juce::File& file)
{
    // The document gets the file's stem as its name. A null hook and a null document both end in
    // the same refusal.
    const auto document = hooks.document != nullptr ? hooks.document (ZuFilePath::of (file).stemText()) : nullptr;
    const auto outcome = document != nullptr ? PresetFileIO::replaceFile (*document, file)
                                             : SaveOutcome::refused (SaveOutcome::Kind::failed, "There is nothing to save.");
    tell (outcome);
    return outcome.wasSaved();
}

void PresetSaveFlow::askOverwrite (const juce::File& file, const juce::File& folder)
{
    auto* editor = ZuEditorHost::popupParentOf (hooks.editor != nullptr ? hooks.editor() : nullptr);
    auto* anchor = hooks.anchor != nullptr ? hooks.anchor() : nullptr;
    juce::Component* host = hooks.questionHost != nullptr ? hooks.questionHost() : nullptr;
    if (host == nullptr)
        host = editor;
    // Nowhere to ask: nothing is replaced.
    if (editor == nullptr || anchor == nullptr || host == nullptr)
        return;

    juce::WeakReference<PresetSaveFlow> self (this);
    // The answer comes after this function has returned, so file and folder are captured as
    // copies. Any answer other than the two below leaves the file as it was.
    const auto answered = [self, file, folder] (int answer)
    {
        if (self == nullptr)
            return;
        if (answer == ZuOverWritePresetWndw::overwriteAnswer)
            self->writeChosen (file);
        else if (answer == ZuOverWritePresetWndw::saveAsNewAnswer)
        {
            self->saveAs (folder.getFullPathName());
        }
    };

    const juce::Colour dark (questionDark), light (questionLight);
    auto question = std::make_unique<ZuOverWritePresetWndw> (answered, overwriteQuestion (ZuFilePath::of (file).nameText()),
                                                             dark, light, dark, light, light, dark);
    const auto size = ZuGuiBase::overwriteWindowSize (editor->getLocalBounds());
    question->setSize (size.getWidth(), size.getHeight());

    // The box takes over the window and deletes itself when dismissed; the anchor's bounds are
    // turned into the host's space because the host is its parent.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (question),
                                                        host->getLocalArea (anchor, anchor->getLocalBounds()), host);
    ZuEditorHost::setCallOutColours (box);
}

void PresetSaveFlow::tell (const SaveOutcome& outcome)
{
    using Kind = SaveOutcome::Kind;
    if (outcome.wasSaved())
        return;

    // Handled before the editor is looked up, since this message comes from the panel's own hook
    // and needs no editor.
    if (outcome.kind == Kind::folderNotFound)
    {
        if (hooks.folderNotFound != nullptr)
            hooks.folderNotFound();
        return;
    }

    auto* editor = hooks.editor != nullptr ? hooks.editor() : nullptr;
    if (editor == nullptr)
        return;
    if (outcome.kind == Kind::permissionDenied)
        editor->openPresetFolderPermDeniedWndw();
    else
        editor->openSaveFailedWndw (outcome.reason);
}

/*
 * Puts a user's file questions to one of two asynchronous choosers and passes the answer to the
 * caller's callback. Each chooser is a member, so it outlives the call that opened it, and opening
 * one destroys whichever was there before.
 */
#include "gui/foundation/UnitPresetDialogs.h"

namespace
{
class ChooserUnitPresetDialogs : public UnitPresetDialogs
{
public:
    explicit ChooserUnitPresetDialogs (std::function<juce::Component*()> p) : parent (std::move (p)) {}

    void chooseFileToSave (const juce::File& folder, const juce::String& pattern, SaveCallback done) override
    {
        // The editor's own chooser, never the desktop's: it draws in the editor's look and type.
        folderChooser.reset();
        saveChooser = std::make_unique<SaveFileChooser> ("save preset as...", folder, pattern, parentNow());
        saveChooser->launch (std::move (done));
    }

    void chooseFolder (FileCallback done) override
    {
        // Destroying the other chooser first keeps at most one of the two open.
        saveChooser.reset();
        folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder", juce::File(), juce::String(), false, false,
                                                             parentNow());
        // The callback is captured by copy because the answer arrives after this method has
        // returned.
        folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                    [done] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
    }

    void showFolder (const juce::File& folder) override
    {
        folder.startAsProcess();
    }

private:
    // Asked at each opening; the null check matters because calling an empty std::function throws.
    juce::Component* parentNow() const { return parent != nullptr ? parent() : nullptr; }

    std::function<juce::Component*()> parent;
    std::unique_ptr<SaveFileChooser> saveChooser;
    std::unique_ptr<juce::FileChooser> folderChooser;
};
} // namespace

std::unique_ptr<UnitPresetDialogs> UnitPresetDialogs::createForEditor (std::function<juce::Component*()> parent)
{
    return std::make_unique<ChooserUnitPresetDialogs> (std::move (parent));
}

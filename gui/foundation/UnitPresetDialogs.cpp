#include "gui/foundation/UnitPresetDialogs.h"

namespace
{
class ChooserUnitPresetDialogs : public UnitPresetDialogs
{
public:
    void chooseFileToSave (const juce::File& folder, const juce::String& pattern, FileCallback done) override
    {
        // The editor's own choosers, never the desktop's: they draw in the editor's look and type.
        fileChooser = std::make_unique<juce::FileChooser> ("save preset as...", folder, pattern, false);
        fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectDirectories
                                      | juce::FileBrowserComponent::warnAboutOverwriting,
                                  [done] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
    }

    void chooseFolder (FileCallback done) override
    {
        fileChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder", juce::File(), juce::String(), false);
        fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                  [done] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
    }

    void showFolder (const juce::File& folder) override
    {
        folder.startAsProcess();
    }

private:
    std::unique_ptr<juce::FileChooser> fileChooser;
};
} // namespace

std::unique_ptr<UnitPresetDialogs> UnitPresetDialogs::createForEditor()
{
    return std::make_unique<ChooserUnitPresetDialogs>();
}

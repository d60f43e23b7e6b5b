#include "gui/UnitPresetDialogs.h"

namespace
{
class NativeUnitPresetDialogs : public UnitPresetDialogs
{
public:
    void chooseFileToSave (const juce::File& folder, const juce::String& pattern, FileCallback done) override
    {
        fileChooser = std::make_unique<juce::FileChooser> ("save preset as...", folder, pattern, true);
        fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectDirectories
                                      | juce::FileBrowserComponent::warnAboutOverwriting,
                                  [done] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
    }

    void chooseFolder (FileCallback done) override
    {
        fileChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder", juce::File(), juce::String(), true);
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

std::unique_ptr<UnitPresetDialogs> UnitPresetDialogs::createNative()
{
    return std::make_unique<NativeUnitPresetDialogs>();
}

// The preset details the settings state keeps itself: the root folder and its chooser's
// completion, the metadata name shown after an edit, and the base versions of the name and
// path operations that the processor overrides.
#include <gtest/gtest.h>
#include "plugin/PluginSettingState.h"
#include "tests/plugin/SettingsTestSupport.h"
#include "model/ZuFilePath.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct SettingsPresetFolderTest : SettingsStateTest
{
    SettingsPresetFolderTest() : SettingsStateTest ("vantor-folder-test") {}

    juce::String storedFolder() const
    {
        PluginSettingState again (home);
        again.getSettingFile();
        return again.presetFolderValue.toString();
    }
};

TEST_F (SettingsPresetFolderTest, AChosenFolderIsSavedAndACancelledChooserKeepsTheOldOne)
{
    // A folder whose name is no UTF-8 is kept by its bytes, as the disk names it, in a file any
    // XML parser reads.
    for (const std::string name : { "My Presets", "BadDir-\xe9\xff" })
    {
        const auto chosen = ZuFilePath::of (home).child (name);
        ASSERT_EQ (::mkdir (chosen.c_str(), 0700), 0);
        s->presetFolderChosen (chosen.toFile());
        EXPECT_EQ (s->presetFolderValue.toString().toStdString(), chosen.getBytes());
        EXPECT_EQ (storedFolder().toStdString(), chosen.getBytes());
        EXPECT_TRUE (standardParsersRead (settingsFileIn (home))) << name;

        s->presetFolderChosen (juce::File());
        EXPECT_EQ (s->presetFolderValue.toString().toStdString(), chosen.getBytes());
        EXPECT_EQ (storedFolder().toStdString(), chosen.getBytes());
        ::rmdir (chosen.c_str());
    }
}

TEST_F (SettingsPresetFolderTest, SetPresetFolderPathChangesMemoryOnlyUntilTheNextSave)
{
    const auto before = storedFolder();
    s->setPresetFolderPath ("/elsewhere");
    EXPECT_EQ (s->presetFolderValue.toString(), "/elsewhere");
    EXPECT_EQ (storedFolder(), before);

    s->updateAndSaveSettingFile();
    EXPECT_EQ (storedFolder(), "/elsewhere");
}

TEST_F (SettingsPresetFolderTest, MetadataNameAndTheBaseOperations)
{
    s->presetInfo.setProperty ("preset_name", "Glass Pad", nullptr);
    s->presetNameValue = "Old*";
    s->presetFileModified();
    EXPECT_EQ (s->presetNameValue.toString(), "Glass Pad");

    s->presetInfo.removeProperty ("preset_name", nullptr);
    s->presetFileModified();
    EXPECT_EQ (s->presetNameValue.toString(), "----");

    // Without a processor the name and path operations do nothing.
    s->setPresetName ("Lead");
    s->setCurPresetPath ("/a/b.vantor");
    EXPECT_EQ (s->getPresetName(), "");
    EXPECT_EQ (s->curPresetPath, "");
    EXPECT_EQ (s->presetNameValue.toString(), "----");

    s->setLoadedPresetModifiedFlag (true);
    EXPECT_TRUE (s->loadedPresetModified);

    EXPECT_EQ ((int) s->presetInfo["preset_cate"], 100000);
    EXPECT_EQ ((int) s->presetInfo["preset_rating"], 400003);
}
} // namespace

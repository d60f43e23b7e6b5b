#include "plugin/PluginSettingState.h"

PluginSettingState::PluginSettingState()
    : configFolder (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Vornik"))
{
    const auto cfg = configFolder.getFullPathName();
    midiFxPresetFolder  = cfg + "/VANTOR/VANTOR MidiFX";
    audioFxPresetFolder = cfg + "/VANTOR/VANTOR AudioFX";
    scalePresetFolder   = cfg + "/VANTOR/VANTOR Scale";
    arpPresetFolder     = cfg + "/VANTOR/VANTOR Arp";
    kestrelPresetFolder = cfg + "/Kestrel3";
    mpePresetFolder     = cfg + "/VANTOR/VANTOR MPE";

    presetInfo.setProperty ("preset_name", juce::var(), nullptr);
    presetInfo.setProperty ("preset_author", juce::var(), nullptr);
    presetInfo.setProperty ("preset_cate", 100000, nullptr);
    presetInfo.setProperty ("preset_rating", 400003, nullptr);
    presetInfo.setProperty ("preset_folder", juce::var(), nullptr);
}

void PluginSettingState::setPresetFolderPath (juce::String path)
{
    presetFolderValue = path;
}

void PluginSettingState::setCurPresetPath (juce::String path)
{
    curPresetPath = path;
}

void PluginSettingState::setPresetName (juce::String name)
{
    presetNameValue = name;
}

juce::String PluginSettingState::getPresetName() const
{
    return presetNameValue.toString();
}

// The settings file itself is read and written by the settings subsystem, which comes
// with the state document; until then every instance runs on the defaults above.
void PluginSettingState::getSettingFile() {}

void PluginSettingState::updateAndSaveSettingFile() {}

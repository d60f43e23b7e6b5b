#pragma once

#include "plugin/ZuMidiLearnHandler.h"
#include <juce_data_structures/juce_data_structures.h>
#include <array>

/** The user-wide settings (preset folders, window size and scale, colour scheme, value
    display, MIDI-learn map and more) and the identity of the current preset. */
class PluginSettingState : public ZuMidiLearnHandler
{
public:
    PluginSettingState();
    ~PluginSettingState() override = default;

    virtual void setPresetFolderPath (juce::String path);
    virtual void setCurPresetPath (juce::String path);
    virtual void setPresetName (juce::String name);
    virtual juce::String getPresetName() const;

    /** Reads the settings file; a missing or unreadable file leaves the defaults. */
    void getSettingFile();

    /** Writes every setting to the settings file. */
    void updateAndSaveSettingFile();

    juce::ApplicationProperties appProperties;
    bool openGlOn = false;
    juce::String curPresetPath;
    juce::String curPresetFolder;
    juce::Value presetNameValue;
    juce::File configFolder;                 // ~/.config/Vornik, base of every default path
    juce::String midiFxPresetFolder, audioFxPresetFolder, scalePresetFolder, arpPresetFolder,
                 kestrelPresetFolder, mpePresetFolder;
    bool loadedPresetModified = false;
    int skinMode = 0;                        // colour-scheme index 0..18
    int lastWidth = 1140, lastHeight = 650;
    const int defaultWidth = 1140, defaultHeight = 650;
    float scaleFactor = 1.0f;                // editor scale, 0.5..2
    bool rightCornerResize = true;
    bool widthMode = false;
    bool startupPhase = true;                // cleared by timer 10 and after every state restore
    bool stateLoading = false;               // true while a state is being restored
    const int midiChannel = 1;               // channel of the messages the processor makes itself
    juce::ValueTree midiMapState { "MidiMapState" };
    juce::ValueTree vecBookmarks { "VecBookmarks" };
    bool midiLearnArmed = false;
    std::array<juce::String, 128> midiMap;   // slot c: parameter ID bound to controller c
    juce::String midiLearnTarget;
    juce::ValueTree presetInfo { "PresetInfo" };
    juce::Value defaultAuthorValue;
    bool popupValueDisplay = false;
    bool topBarValueDisplay = false;
    int modPanelPosition = 0;
    juce::Value presetFolderValue;
};

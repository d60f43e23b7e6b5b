#pragma once

#include "plugin/ZuMidiLearnHandler.h"
#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <map>
#include <optional>
#include <vector>

/** The user-wide settings (preset folders, window size and scale, colour scheme, value
    display, MIDI-learn map and more) and the identity of the current preset.

    The settings live in VANTOR.ini under <home>/.config/Vornik/VANTOR, read once by
    getSettingFile and rewritten by updateAndSaveSettingFile. Several instances share the
    file: a save re-reads it under an inter-process lock and writes only what this instance
    changed, so settings and learned controllers saved meanwhile by another instance stay.
    A settings file that is no regular file, is over vantor::maxSettingsFileBytes, is not
    text, does not parse or is another program's document is kept as "VANTOR.ini.damaged"
    and the defaults are used. Folders (and the default author) are stored through SettingsText,
    so a folder whose name is no UTF-8 comes back byte for byte and the file stays XML that any
    parser reads. */
class PluginSettingState : public ZuMidiLearnHandler
{
public:
    /** homeFolder: the folder that stands for the user's home (tests pass a temporary one). */
    explicit PluginSettingState (juce::File homeFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    ~PluginSettingState() override;

    /** Sets the preset root folder in memory; the file receives it with the next save. */
    virtual void setPresetFolderPath (juce::String path);
    /** The settings state's own versions do nothing and return an empty name; the processor
        overrides them. */
    virtual void setCurPresetPath (juce::String path);
    virtual void setPresetName (juce::String name);
    virtual juce::String getPresetName() const;
    /** The current preset's file was rewritten with new details (name, author, category,
        rating), as `document` now holds them. */
    virtual void currentPresetRewritten (const juce::XmlElement& document);

    /** Opens the settings file and reads every key; a missing or unreadable file leaves the
        defaults. Called once, at the end of the processor's construction. */
    void getSettingFile();

    /** Writes the settings this instance changed into the file (merged with what other
        instances saved) and saves it at once. Does nothing before getSettingFile. When the
        file cannot be written (read-only, a folder that cannot be made or written, a full
        disk) the settings stay in memory, the next save tries again, and the first failure
        since the last save that succeeded leaves a notice (takeSettingsNotice) and calls
        settingsFileNotWritten. */
    void updateAndSaveSettingFile();

    /** The notice of a settings file that could not be written, naming the file and why;
        empty when there is none or it was taken already. Message thread. */
    juce::String takeSettingsNotice();

    /** The file whose lock keeps the processes of one user from writing the settings file
        at the same time: in the user's runtime folder (XDG_RUNTIME_DIR) when that is a folder
        only the user can change, else in `configFolder`. Never anywhere shared by users. */
    static juce::File settingsLockFile (const juce::File& configFolder);

    /** (lastWidth, lastHeight), or the default size when no width is stored. */
    juce::Point<int> getLastWidthHeight() const;
    /** Takes the size only when its width differs from the stored one; does not save. */
    void setLastWidthHeight (juce::Point<const int> size);
    /** Stores a changed scale factor unchanged (the file receives it clamped) and saves. */
    void setScaleFactor (float f);
    /** Stores a changed scale factor without saving; returns whether it changed. For a live
        window drag, whose many steps are saved once it rests. */
    bool storeScaleFactor (float f);
    void setRightCornerResizeState (bool on);
    void setWidthModeState (bool on);

    /** Shows the name stored in the preset metadata, or "----" without one. */
    void presetFileModified();
    void setLoadedPresetModifiedFlag (bool modified);

    /** Opens the folder chooser for the preset root folder; returns at once. It opens inside
        `parent` (the editor that asked), so it stays with the editor's window, which has the
        focus again once it closes; without one it is a window of its own. */
    void selectPresetFolderLocation (juce::Component* parent = nullptr);
    /** The chooser's completion: a chosen folder becomes the root folder and is saved; an
        empty result (the user cancelled) keeps the old folder. */
    void presetFolderChosen (const juce::File& result);

    /** Lowest controller number whose slot holds the parameter ID, or -1. Message thread;
        takes midiMapLock. */
    int getLearnedController (const juce::String& paramId) const;
    /** A consistent copy of the 128 slots. Message thread; takes midiMapLock. */
    std::array<juce::String, 128> copyMidiMap() const;

    /** The characters of every parameter ID; a learned controller read from the settings file
        whose target holds any other names no parameter and reads as unassigned. */
    static constexpr const char* parameterIdCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

    static constexpr int numMidiMapSlots = 128;
    static constexpr float minScaleFactor = 0.4f, maxScaleFactor = 8.0f;
    static constexpr int maxSkinMode = 18;

    juce::ApplicationProperties appProperties;
    bool openGlOn = false;                   // kept in the file only
    juce::String curPresetPath;              // full path of the current preset file
    juce::String curPresetFolder;            // folder of the current preset file
    juce::Value presetNameValue;             // the preset name the editor shows, tweak mark included
    juce::String midiFxPresetFolder, audioFxPresetFolder, scalePresetFolder, arpPresetFolder,
                 kestrelPresetFolder, mpePresetFolder;
    bool loadedPresetModified = false;
    juce::File configFolder;                 // <home>/.config/Vornik, base of every default path
    int skinMode = 0;                        // colour-scheme index 0..18
    int lastWidth = 1140, lastHeight = 650;  // editor size in pixels as the editor reports it
    const int defaultWidth = 1140, defaultHeight = 650;
    float scaleFactor = 1.0f;                // editor scale; read clamped to 0.4..8
    bool rightCornerResize = true;
    bool widthMode = false;                  // not kept in the file
    bool startupPhase = true;                // cleared by timer 10 and after every state restore
    bool stateLoading = false;               // true while a state is being restored
    const int midiChannel = 1;               // channel of the messages the processor makes itself
    juce::ValueTree midiMapState { "MidiMapState" };
    juce::ValueTree vecBookmarks { "VecBookmarks" };

    // The learn map. midiMapLock guards midiMap, midiLearnTarget and midiLearnArmed together;
    // the audio thread only ever try-locks it, the message thread holds it just to copy.
    mutable juce::SpinLock midiMapLock;
    bool midiLearnArmed = false;
    std::array<juce::String, numMidiMapSlots> midiMap;   // slot c: parameter ID bound to controller c
    juce::String midiLearnTarget;

    juce::ValueTree presetInfo { "PresetInfo" };
    juce::Value defaultAuthorValue;          // default author offered when saving a preset
    bool popupValueDisplay = false;
    bool topBarValueDisplay = false;
    int modPanelPosition = 0;                // 0 inside the main panel, else a floating window
    juce::Value presetFolderValue;           // root folder of the preset library
    std::unique_ptr<juce::FileChooser> folderChooser;

protected:
    /** Called once when a save fails after one that succeeded (or after the start), with the
        notice ready to take. The settings state's own version does nothing; the processor
        tells its editor. Message thread. */
    virtual void settingsFileNotWritten();

private:
    using KeyText = std::optional<juce::String>;   // nullopt: the key is absent from the file
    using Settings = std::vector<std::pair<juce::String, KeyText>>;

    /** Every key with the text this instance would write for it now, in writing order. */
    Settings collectSettings() const;
    void readFromProperties (juce::PropertiesFile& file);
    static KeyText textOf (const juce::PropertiesFile& file, const juce::String& key);

    bool fileOpened = false;
    // Per key: the text this instance last read or wrote (what it counts as unchanged) and
    // the text the file held when this instance last read or wrote it.
    std::map<juce::String, KeyText> ownText, fileText;

    juce::String settingsNotice;             // see takeSettingsNotice
    bool settingsFailureTold = false;        // the last failed save has left its notice
};

#pragma once

#include "gui/voice/MonoPolyButton.h"
#include "gui/osc/OscTuneRngButton.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton2.h"
#include "gui/lookandfeel/ZuCLAF_FlatTextButton.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class Vantor_MainPanel;
class PluginSettingState;

/** The "Settings" page of the bottom panel: the synth-wide options in one row of columns. The
    pressure and mod-wheel sources, the mono/poly state of the constant sources, the mono mode,
    each oscillator's tune modulation range and MIDI out are parameters, kept with the project.
    Where parameter values show, where a source editor opens and the default preset author are
    user-wide settings, written to the settings file as soon as they change (the author once
    typing has rested). Message thread only. */
class Vantor_SettingPanel : public ZuGuiBase
{
public:
    /** Only `defaultAuthor` is used: the author field edits that value directly. */
    Vantor_SettingPanel (Vantor_MainPanel& mainPanel, juce::ValueTree uiStateTree, juce::Value defaultAuthor);
    ~Vantor_SettingPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void setTopBaralDispState (bool on);
    /** Asks the main panel's source strip to show the signals now chosen. */
    void modSrcSelButtonClicked();
    void updateDrawable();

    void resized() override;
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override;

    static constexpr int numMonoPoly = 7, firstShownMonoPoly = 3, numOscs = 3;
    static constexpr int authorSaveTimer = 0, authorSaveDelayMs = 300;
    static constexpr int startupTimer = 1, startupDelayMs = 500;

    juce::TextButton sourceChoice1, sourceChoice2, monoModeChoice, panelPosChoice;
    juce::TextButton popupToggle { "Popup" }, topBarToggle { "Top Bar" }, midiOutToggle { "onoff" };
    juce::TextEditor authorEditor;
    std::array<OscTuneRngButton, numOscs> tuneRange;
    std::array<MonoPolyButton, numMonoPoly> monoPoly;
    juce::Label modSourceTitle, authorTitle, monoModeTitle, tuneRangeTitle, valueDisplayTitle, monoPolyTitle, midiOutTitle, modPanelTitle;
    std::array<juce::Label, numOscs> oscLabels;

private:
    void authorChanged();
    void popupClicked();
    void topBarClicked();
    void panelPosClicked();
    void showStoredPanelPosition();
    void setupTitle (juce::Label&, const juce::String& text, float fontSize);
    void setupChoice (juce::TextButton&, const juce::String& choice1, const juce::String& choice2, const juce::String& tooltip);
    void setupFlatToggle (juce::TextButton&);
    std::array<juce::Label*, 8> titles();

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton2> choiceLook;
    juce::SharedResourcePointer<ZuCLAF_FlatTextButton> flatLook;
    juce::Path backgroundPath;
    // The group deletes whatever children it still has, so the paths it shows go first.
    juce::DrawableComposite backgroundGroup;
    juce::DrawablePath backgroundFill, backgroundLine;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;
    PluginSettingState* pendingAuthorSave = nullptr;   // set while a typed name waits to be saved

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_SettingPanel)
};

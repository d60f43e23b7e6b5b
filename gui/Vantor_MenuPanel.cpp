/*
 * Sets up the browser toggle and maps the menu bar's base colour; the other calls change nothing.
 */
#include "gui/Vantor_MenuPanel.h"

Vantor_MenuPanel::Vantor_MenuPanel (juce::AudioProcessorValueTreeState&, juce::ValueTree, juce::UndoManager&)
{
    // Each click now flips and holds the toggle state, so it can be read later.
    browserButton.setClickingTogglesState (true);
}

Vantor_MenuPanel::~Vantor_MenuPanel() = default;

void Vantor_MenuPanel::setPresetNameSrc (const juce::Value&) {}
void Vantor_MenuPanel::presetIsChanged() {}
void Vantor_MenuPanel::setUndoRedoStates (std::pair<bool, bool>&) {}
void Vantor_MenuPanel::setTopBarValDispState (bool) {}

void Vantor_MenuPanel::colorMapping()
{
    baseColor = themeColour (Vantor_ColorTheme::menuBarBg);
    repaint();
}

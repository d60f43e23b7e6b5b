/*
 * Keeps none of the main panel, tree or value it is given, and its colour, attachment and display
 * calls have empty bodies.
 */
#include "gui/Vantor_SettingPanel.h"

Vantor_SettingPanel::Vantor_SettingPanel (Vantor_MainPanel&, juce::ValueTree, juce::Value) {}
Vantor_SettingPanel::~Vantor_SettingPanel() = default;

void Vantor_SettingPanel::colorMapping() {}
void Vantor_SettingPanel::setAttachments (juce::AudioProcessorValueTreeState&) {}
void Vantor_SettingPanel::setPopupValDispState (bool) {}
void Vantor_SettingPanel::setTopBaralDispState (bool) {}

/*
 * Defines the envelope panel with empty bodies: constructing it or calling it changes no state
 * here.
 */
#include "gui/Vantor_EnvPanel.h"

Vantor_EnvPanel::Vantor_EnvPanel (juce::AudioProcessorValueTreeState&) {}
Vantor_EnvPanel::~Vantor_EnvPanel() = default;

void Vantor_EnvPanel::presetChanged() {}
void Vantor_EnvPanel::pageButtonIsClicked() {}
void Vantor_EnvPanel::setPopupValDispState (bool) {}
void Vantor_EnvPanel::colorMapping() {}

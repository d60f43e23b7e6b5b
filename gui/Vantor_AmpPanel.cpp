#include "gui/Vantor_AmpPanel.h"

Vantor_AmpPanel::Vantor_AmpPanel (juce::ValueTree) {}
Vantor_AmpPanel::~Vantor_AmpPanel() = default;

void Vantor_AmpPanel::setAttachments (juce::AudioProcessorValueTreeState&) {}
void Vantor_AmpPanel::colorMapping() {}
void Vantor_AmpPanel::presetChanged() {}
void Vantor_AmpPanel::setPopupValDispState (bool) {}

/*
 * The bodies are empty, so attaching parameters or mapping colours leaves the panel unchanged.
 */
#include "gui/Vantor_MixerPanel.h"

Vantor_MixerPanel::Vantor_MixerPanel () {}
Vantor_MixerPanel::~Vantor_MixerPanel() = default;

void Vantor_MixerPanel::setAttachments (juce::AudioProcessorValueTreeState&) {}
void Vantor_MixerPanel::setPopupValDispState (bool) {}
void Vantor_MixerPanel::colorMapping() {}

#include "gui/Vantor_OscillatorMainPanel.h"

Vantor_OscillatorMainPanel::Vantor_OscillatorMainPanel (SynthGlobalData&, OscData&, juce::ValueTree, juce::ValueTree) {}
Vantor_OscillatorMainPanel::~Vantor_OscillatorMainPanel() = default;

void Vantor_OscillatorMainPanel::colorMapping() {}
void Vantor_OscillatorMainPanel::presetChanged() {}
void Vantor_OscillatorMainPanel::setAttachments (juce::AudioProcessorValueTreeState&) {}
void Vantor_OscillatorMainPanel::setPopupValDispState (bool) {}

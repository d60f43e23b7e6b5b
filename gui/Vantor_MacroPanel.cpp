/*
 * The tree and the parameter state passed in are neither stored nor read.
 */
#include "gui/Vantor_MacroPanel.h"

Vantor_MacroPanel::Vantor_MacroPanel (juce::ValueTree) {}
Vantor_MacroPanel::~Vantor_MacroPanel() = default;

void Vantor_MacroPanel::setAttachment (juce::AudioProcessorValueTreeState&) {}
void Vantor_MacroPanel::presetChanged() {}

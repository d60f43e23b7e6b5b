/*
 * Every argument and setter value is dropped here, so the panel builds empty and calls to it
 * change nothing.
 */
#include "gui/Vantor_PdOscPanel.h"

Vantor_PdOscPanel::Vantor_PdOscPanel (SynthGlobalData&, OscData&, juce::ValueTree) {}
Vantor_PdOscPanel::~Vantor_PdOscPanel() = default;

void Vantor_PdOscPanel::setAttachments (juce::AudioProcessorValueTreeState&) {}
void Vantor_PdOscPanel::initialize() {}
void Vantor_PdOscPanel::setPopupValDispState (bool) {}
void Vantor_PdOscPanel::colorMapping() {}

/*
 * Attachments, initialisation, preset changes and colour changes all arrive at empty bodies and
 * leave the page as it was built.
 */
#include "gui/Vantor_VecOscPanel.h"

Vantor_VecOscPanel::Vantor_VecOscPanel (SynthGlobalData&, OscData&, juce::ValueTree) {}
Vantor_VecOscPanel::~Vantor_VecOscPanel() = default;

void Vantor_VecOscPanel::setAttachments (juce::AudioProcessorValueTreeState&) {}
void Vantor_VecOscPanel::initialize() {}
void Vantor_VecOscPanel::presetChanged() {}
void Vantor_VecOscPanel::setPopupValDispState (bool) {}
void Vantor_VecOscPanel::colorMapping() {}

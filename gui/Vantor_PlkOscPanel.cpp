/*
 * Drops the references, tree and attachment state it is given; its empty overrides replace the
 * base class's versions.
 */
#include "gui/Vantor_PlkOscPanel.h"

Vantor_PlkOscPanel::Vantor_PlkOscPanel (SynthGlobalData&, OscData&, juce::ValueTree) {}
Vantor_PlkOscPanel::~Vantor_PlkOscPanel() = default;

void Vantor_PlkOscPanel::setAttachments (juce::AudioProcessorValueTreeState&) {}
void Vantor_PlkOscPanel::setPopupValDispState (bool) {}
void Vantor_PlkOscPanel::colorMapping() {}

/*
 * The unit number and the restore flag are not read, so any value is accepted.
 */
#include "gui/Vantor_MenvEnvDrawPanel.h"

Vantor_MenvEnvDrawPanel::Vantor_MenvEnvDrawPanel (StepSeqData&, juce::ValueTree, int) {}
Vantor_MenvEnvDrawPanel::~Vantor_MenvEnvDrawPanel() = default;

void Vantor_MenvEnvDrawPanel::presetChanged() {}
void Vantor_MenvEnvDrawPanel::trigRndRst (int) {}

/*
 * Takes the synth and filter data without storing either, and its notifications return without
 * effect. updateFiltGraph() does not read its index, so any value is accepted.
 */
#include "gui/Vantor_FilterPanel.h"

Vantor_FilterPanel::Vantor_FilterPanel (SynthGlobalData&, FilterData&) {}
Vantor_FilterPanel::~Vantor_FilterPanel() = default;

void Vantor_FilterPanel::setAttachments (juce::AudioProcessorValueTreeState&) {}
void Vantor_FilterPanel::setPopupValDispState (bool) {}
void Vantor_FilterPanel::colorMapping() {}
void Vantor_FilterPanel::presetChanged() {}
void Vantor_FilterPanel::reset() {}
void Vantor_FilterPanel::updateFiltGraph (int) {}
void Vantor_FilterPanel::filtTypeChanged() {}

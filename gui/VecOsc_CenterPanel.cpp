/*
 * Attaching parameters, initialising, or changing a preset or colour scheme has no effect here,
 * because each call ends in an empty body.
 */
#include "gui/VecOsc_CenterPanel.h"

VecOsc_CenterPanel::VecOsc_CenterPanel (SynthGlobalData&, OscData&) {}
VecOsc_CenterPanel::~VecOsc_CenterPanel() = default;

void VecOsc_CenterPanel::setAttachments (juce::AudioProcessorValueTreeState&) {}
void VecOsc_CenterPanel::colorMapping() {}
void VecOsc_CenterPanel::setPopupValDispState (bool) {}
void VecOsc_CenterPanel::initialize() {}
void VecOsc_CenterPanel::presetChanged() {}

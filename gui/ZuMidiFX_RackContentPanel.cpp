/*
 * Defines the virtual callbacks of the MIDI rack content as empty bodies, so a call does nothing
 * unless overridden.
 */
#include "gui/ZuMidiFX_RackContentPanel.h"

ZuMidiFX_RackContentPanel::ZuMidiFX_RackContentPanel () {}
ZuMidiFX_RackContentPanel::~ZuMidiFX_RackContentPanel() = default;

void ZuMidiFX_RackContentPanel::deleteFxItem (int) {}
void ZuMidiFX_RackContentPanel::fxOrderChanged (int, int) {}
void ZuMidiFX_RackContentPanel::fxUnitPanelStateChanged() {}
void ZuMidiFX_RackContentPanel::scaleChanged (juce::String) {}

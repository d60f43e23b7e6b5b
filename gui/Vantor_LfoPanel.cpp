/*
 * The constructor reads and keeps neither of its two arguments.
 */
#include "gui/Vantor_LfoPanel.h"

Vantor_LfoPanel::Vantor_LfoPanel (juce::AudioProcessorValueTreeState&, LfoData&) {}
Vantor_LfoPanel::~Vantor_LfoPanel() = default;

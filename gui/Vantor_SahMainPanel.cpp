/*
 * Builds an empty panel and keeps neither of the references passed in.
 */
#include "gui/Vantor_SahMainPanel.h"

Vantor_SahMainPanel::Vantor_SahMainPanel (juce::AudioProcessorValueTreeState&, SahData&) {}
Vantor_SahMainPanel::~Vantor_SahMainPanel() = default;

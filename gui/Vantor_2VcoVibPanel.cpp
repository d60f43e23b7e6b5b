#include "gui/Vantor_2VcoVibPanel.h"

Vantor_2VcoVibPanel::Vantor_2VcoVibPanel () {}
Vantor_2VcoVibPanel::~Vantor_2VcoVibPanel() = default;

void Vantor_2VcoVibPanel::setAttachment (juce::AudioProcessorValueTreeState&) {}
void Vantor_2VcoVibPanel::colorMapping() {}

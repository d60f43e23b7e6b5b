/*
 * Takes the math data and parameter state without storing or reading either.
 */
#include "gui/Vantor_MathPanel2.h"

Vantor_MathPanel2::Vantor_MathPanel2 (MathData&) {}
Vantor_MathPanel2::~Vantor_MathPanel2() = default;

void Vantor_MathPanel2::setAttachment (juce::AudioProcessorValueTreeState&) {}
void Vantor_MathPanel2::colorMapping() {}

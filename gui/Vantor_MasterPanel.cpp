/*
 * The constructor and the methods have empty bodies, so initialize() writes no parameter values.
 */
#include "gui/Vantor_MasterPanel.h"

Vantor_MasterPanel::Vantor_MasterPanel () {}
Vantor_MasterPanel::~Vantor_MasterPanel() = default;

void Vantor_MasterPanel::setAttachment (juce::AudioProcessorValueTreeState&) {}
void Vantor_MasterPanel::colorMapping() {}
void Vantor_MasterPanel::initialize() {}

#include "gui/Vantor_StepSeqUnitPanel.h"

Vantor_StepSeqUnitPanel::Vantor_StepSeqUnitPanel (StepSeqData&, juce::ValueTree, int) {}
Vantor_StepSeqUnitPanel::~Vantor_StepSeqUnitPanel() = default;

void Vantor_StepSeqUnitPanel::setAttachment (juce::AudioProcessorValueTreeState&) {}

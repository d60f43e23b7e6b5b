#include "gui/Vantor_StepSeqUnitPanel.h"

Vantor_StepSeqUnitPanel::Vantor_StepSeqUnitPanel (StepSeqData& data, juce::ValueTree mpenvTree, int unit)
    : envDrawPanel (data, mpenvTree, unit)
{
}
Vantor_StepSeqUnitPanel::~Vantor_StepSeqUnitPanel() = default;

void Vantor_StepSeqUnitPanel::setAttachment (juce::AudioProcessorValueTreeState&) {}

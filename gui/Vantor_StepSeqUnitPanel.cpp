#include "gui/Vantor_StepSeqUnitPanel.h"

Vantor_StepSeqUnitPanel::Vantor_StepSeqUnitPanel (StepSeqData& data, juce::ValueTree mpenvTree, int unit)
    : envDrawPanel (data, mpenvTree, unit)
{
    addAndMakeVisible (envDrawPanel);
}
Vantor_StepSeqUnitPanel::~Vantor_StepSeqUnitPanel() = default;

void Vantor_StepSeqUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    envDrawPanel.setAttachment (state);
}

void Vantor_StepSeqUnitPanel::resized()
{
    // Until the unit's controls and step bars are placed here, the envelope editor takes the page.
    envDrawPanel.setBounds (getLocalBounds());
}

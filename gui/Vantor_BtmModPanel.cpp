/*
 * Keeps the index of the current page and stores none of the constructor's arguments.
 */
#include "gui/Vantor_BtmModPanel.h"

Vantor_BtmModPanel::Vantor_BtmModPanel (juce::AudioProcessorValueTreeState&, LfoData&, StepSeqData&, SahData&,
                                        juce::ValueTree, juce::ValueTree)
{
}

Vantor_BtmModPanel::~Vantor_BtmModPanel() = default;

void Vantor_BtmModPanel::showPage (int newPage)
{
    // Clamps instead of rejecting: 7 becomes 4 and -1 becomes 0, so getPage() stays within 0..4.
    page = juce::jlimit (0, numPages - 1, newPage);
}

void Vantor_BtmModPanel::modSelBtnClicked() {}
void Vantor_BtmModPanel::presetChanged() {}
void Vantor_BtmModPanel::initAllTriggered() {}
void Vantor_BtmModPanel::colorMapping() {}

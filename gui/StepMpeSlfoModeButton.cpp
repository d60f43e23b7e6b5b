#include "gui/StepMpeSlfoModeButton.h"

#include "gui/Vantor_StepSeqCtrlPanel.h"
#include "gui/Vantor_StepSeqUnitPanel.h"

StepMpeSlfoModeButton::StepMpeSlfoModeButton()
    : StepSeqSelectorRow ({ "StpSEQ", "MPenv", "----" }, {}, 0.33f)
{
}

StepMpeSlfoModeButton::~StepMpeSlfoModeButton() = default;

void StepMpeSlfoModeButton::choiceChanged (int mode)
{
    if (auto* strip = findParentComponentOfClass<Vantor_StepSeqCtrlPanel>())
        strip->modeIsChanged (mode);
    if (auto* unitPanel = findParentComponentOfClass<Vantor_StepSeqUnitPanel>())
        unitPanel->modeIsChanged (mode);
}

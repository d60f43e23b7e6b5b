/*
 * Passes a newly chosen mode up the component tree, first to the enclosing control strip and then
 * to the unit panel; an ancestor that isn't found is skipped.
 */
#include "gui/modulation/StepMpeSlfoModeButton.h"

#include "gui/modulation/Vantor_StepSeqCtrlPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"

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

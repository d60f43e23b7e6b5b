/*
 * Supplies the six direction captions and the tooltip to StepSeqSelectorRow.
 */
#include "gui/modulation/SeqDirButton.h"

SeqDirButton::SeqDirButton()
    : StepSeqSelectorRow ({ ">", "<", "><1", "><2", "R1", "R2" }, "Selects the running direction", 0.16f)
{
}

SeqDirButton::~SeqDirButton() = default;

#pragma once

#include "gui/modulation/StepSeqSelectorRow.h"

/** The unit's mode: step sequencer, multi-point envelope or neither. Every change of the mode,
    from a click or from the host, switches the editors of the enclosing control strip and unit panel. */
class StepMpeSlfoModeButton : public StepSeqSelectorRow
{
public:
    StepMpeSlfoModeButton();
    ~StepMpeSlfoModeButton() override;

protected:
    void choiceChanged (int mode) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMpeSlfoModeButton)
};

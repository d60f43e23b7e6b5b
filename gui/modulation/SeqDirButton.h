#pragma once

#include "gui/modulation/StepSeqSelectorRow.h"

/** The running direction of a step sequencer: ">", "<", the two ping-pongs and the two random orders. */
class SeqDirButton : public StepSeqSelectorRow
{
public:
    SeqDirButton();
    ~SeqDirButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqDirButton)
};

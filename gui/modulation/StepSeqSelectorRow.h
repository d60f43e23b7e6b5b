#pragma once

#include "gui/foundation/ZuSelectorRow.h"
#include "gui/lookandfeel/ZuCLAF_SeqDirButton.h"

/** The look and colours the step-sequencer unit's two selector rows share: segments in the
    unit's fixed accent on its dark background, the lit one filled. */
class StepSeqSelectorRow : public ZuSelectorRow
{
public:
    StepSeqSelectorRow (const juce::StringArray& texts, const juce::String& tooltip, float cellFactor);
    ~StepSeqSelectorRow() override;

    void resized() override;

private:
    juce::SharedResourcePointer<ZuCLAF_SeqDirButton> look;
    const float cellFactor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSeqSelectorRow)
};

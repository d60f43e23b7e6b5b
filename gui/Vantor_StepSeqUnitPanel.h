#pragma once

#include "gui/Vantor_MenvEnvDrawPanel.h"

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class StepSeqData;

/** The editor of one step-sequencer / multi-point-envelope unit (0..2). So far it holds the envelope editor only. */
class Vantor_StepSeqUnitPanel : public ZuGuiBase
{
public:
    Vantor_StepSeqUnitPanel (StepSeqData&, juce::ValueTree mpenvTree, int unit);
    ~Vantor_StepSeqUnitPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void resized() override;
    /** The unit's multi-point envelope editor. */
    Vantor_MenvEnvDrawPanel& getEnvDrawPanel() noexcept { return envDrawPanel; }

private:
    Vantor_MenvEnvDrawPanel envDrawPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_StepSeqUnitPanel)
};

#pragma once

#include "gui/ZuGuiBase.h"

class StepSeqData;

/** The drawn envelope of one multi-point envelope unit (0..2). A stand-in with its final shape: it shows nothing yet. */
class Vantor_MenvEnvDrawPanel : public ZuGuiBase
{
public:
    Vantor_MenvEnvDrawPanel (StepSeqData&, juce::ValueTree mpenvTree, int unit);
    ~Vantor_MenvEnvDrawPanel() override;

    /** Reloads the unit's points from the envelope tree. */
    void presetChanged();
    /** Non-zero restores the initial shape, 0 randomises the points. */
    void trigRndRst (int restore);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MenvEnvDrawPanel)
};

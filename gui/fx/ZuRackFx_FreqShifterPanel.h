#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxFshiftData;

/** The frequency shifter's unit panel (type 24): the effect frame for now, its own controls to come. */
class ZuRackFx_FreqShifterPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_FreqShifterPanel (FxFshiftData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FreqShifterPanel)
};

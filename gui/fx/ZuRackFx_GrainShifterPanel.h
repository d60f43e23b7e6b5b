#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxGshiftData;

/** The grain pitch shifter's unit panel (type 25): the effect frame for now, its own controls to come. */
class ZuRackFx_GrainShifterPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_GrainShifterPanel (FxGshiftData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GrainShifterPanel)
};

#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxGrainDelayData;

/** The grain delay's unit panel (type 13): the effect frame for now, its own controls to come. */
class ZuRackFx_GrainDelayPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_GrainDelayPanel (FxGrainDelayData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GrainDelayPanel)
};

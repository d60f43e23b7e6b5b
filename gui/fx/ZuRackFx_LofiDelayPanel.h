#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxLofiDelayData;

/** The lo-fi delay's unit panel (type 14): the effect frame for now, its own controls to come. */
class ZuRackFx_LofiDelayPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_LofiDelayPanel (FxLofiDelayData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_LofiDelayPanel)
};

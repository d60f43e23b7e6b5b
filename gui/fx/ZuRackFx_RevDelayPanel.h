#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxRevDelayData;

/** The reverse delay's unit panel (type 11): the effect frame for now, its own controls to come. */
class ZuRackFx_RevDelayPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_RevDelayPanel (FxRevDelayData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_RevDelayPanel)
};

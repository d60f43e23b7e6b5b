#pragma once

#include "gui/fx/ZuRackFx_DelayPanel.h"

class FxRevDelayData;

/** The reverse delay's unit panel (type 11): the simple delay's panel on the reverse delay's
    parameters, titled "Reverse Delay". */
class ZuRackFx_RevDelayPanel : public ZuRackFx_DelayPanel
{
public:
    explicit ZuRackFx_RevDelayPanel (FxRevDelayData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_RevDelayPanel)
};

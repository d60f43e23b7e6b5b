#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxModDelayData;

/** The modulated delay's unit panel (type 12): the effect frame for now, its own controls to come. */
class ZuRackFx_ModDelayPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_ModDelayPanel (FxModDelayData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ModDelayPanel)
};

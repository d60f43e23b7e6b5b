#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxLofiData;

/** The lo-fi's unit panel (type 26): the effect frame for now, its own controls to come. */
class ZuRackFx_LofiPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_LofiPanel (FxLofiData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_LofiPanel)
};

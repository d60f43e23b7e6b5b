#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxGateData;

/** The noise gate's unit panel (type 30): the effect frame for now, its own controls to come. */
class ZuRackFx_GatePanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_GatePanel (FxGateData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GatePanel)
};

#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxSvfData;

/** The state-variable filter's unit panel (type 15): the effect frame for now, its own controls to come. */
class ZuRackFx_SvfPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_SvfPanel (FxSvfData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_SvfPanel)
};

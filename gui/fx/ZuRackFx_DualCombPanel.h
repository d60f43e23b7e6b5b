#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxDualCombData;

/** The dual comb's unit panel (type 19): the effect frame for now, its own controls to come. */
class ZuRackFx_DualCombPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_DualCombPanel (FxDualCombData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_DualCombPanel)
};

#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxCombData;

/** The comb filter's unit panel (type 18): the effect frame for now, its own controls to come. */
class ZuRackFx_CombPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_CombPanel (FxCombData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_CombPanel)
};

#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxChorusData;

/** The chorus's unit panel (type 20): the effect frame for now, its own controls to come. */
class ZuRackFx_ChorusPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_ChorusPanel (FxChorusData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ChorusPanel)
};

#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxFlangerData;

/** The flanger's unit panel (type 21): the effect frame for now, its own controls to come. */
class ZuRackFx_FlangerPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_FlangerPanel (FxFlangerData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FlangerPanel)
};

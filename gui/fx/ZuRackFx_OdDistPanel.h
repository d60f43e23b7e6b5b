#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxOdDistData;

/** The overdrive/distortion's unit panel (type 28): the effect frame for now, its own controls to come. */
class ZuRackFx_OdDistPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_OdDistPanel (FxOdDistData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_OdDistPanel)
};

#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class EqData;

/** The three-band EQ's unit panel (type 17): the effect frame for now, its own controls to come. */
class ZuRackFx_3BandEqPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_3BandEqPanel (EqData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_3BandEqPanel)
};

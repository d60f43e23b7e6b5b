#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxReverbData;

/** The reverb's unit panel (type 32): the effect frame for now, its own controls to come. */
class ZuRackFx_ReverbPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_ReverbPanel (FxReverbData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ReverbPanel)
};

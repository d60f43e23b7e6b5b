#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxEnvShaperData;

/** The envelope shaper's unit panel (type 31): the effect frame for now, its own controls to come. */
class ZuRackFx_EnvShaperPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_EnvShaperPanel (FxEnvShaperData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_EnvShaperPanel)
};

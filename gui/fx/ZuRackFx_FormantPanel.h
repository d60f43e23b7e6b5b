#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxFormantData;

/** The formant filter's unit panel (type 16): the effect frame for now, its own controls to come. */
class ZuRackFx_FormantPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_FormantPanel (FxFormantData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FormantPanel)
};

#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxCompData;

/** The compressor's unit panel (type 29): the effect frame for now, its own controls to come. */
class ZuRackFx_CompPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_CompPanel (FxCompData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_CompPanel)
};

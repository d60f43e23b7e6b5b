#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxClipData;

/** The clipper's unit panel (type 27): the effect frame for now, its own controls to come. */
class ZuRackFx_ClipPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_ClipPanel (FxClipData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ClipPanel)
};

#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxTrePanData;

/** The tremolo/panner's unit panel (type 23): the effect frame for now, its own controls to come. */
class ZuRackFx_TrePanPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_TrePanPanel (FxTrePanData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_TrePanPanel)
};

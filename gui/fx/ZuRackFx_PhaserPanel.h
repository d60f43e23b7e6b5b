#pragma once

#include "gui/fx/RackFxStandInPanel.h"

class FxPhaserData;

/** The phaser's unit panel (type 22): the effect frame for now, its own controls to come. */
class ZuRackFx_PhaserPanel : public RackFxStandInPanel
{
public:
    explicit ZuRackFx_PhaserPanel (FxPhaserData& model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_PhaserPanel)
};

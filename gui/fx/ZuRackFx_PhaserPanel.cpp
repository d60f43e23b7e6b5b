#include "gui/fx/ZuRackFx_PhaserPanel.h"
#include "fx/FxPhaserData.h"

ZuRackFx_PhaserPanel::ZuRackFx_PhaserPanel (FxPhaserData& model) : RackFxStandInPanel (model, "Phaser", 1.02667) {}

#include "gui/fx/ZuRackFx_ModDelayPanel.h"
#include "fx/FxModDelayData.h"

ZuRackFx_ModDelayPanel::ZuRackFx_ModDelayPanel (FxModDelayData& model) : RackFxStandInPanel (model, "Mod Delay", 1.34222) {}

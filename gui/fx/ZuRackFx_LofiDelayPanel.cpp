#include "gui/fx/ZuRackFx_LofiDelayPanel.h"
#include "fx/FxLofiDelayData.h"

ZuRackFx_LofiDelayPanel::ZuRackFx_LofiDelayPanel (FxLofiDelayData& model) : RackFxStandInPanel (model, "Lofi Delay", 1.34222) {}

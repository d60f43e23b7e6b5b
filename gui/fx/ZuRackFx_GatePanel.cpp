#include "gui/fx/ZuRackFx_GatePanel.h"
#include "fx/FxGateData.h"

ZuRackFx_GatePanel::ZuRackFx_GatePanel (FxGateData& model) : RackFxStandInPanel (model, "Gate", 1.42667) {}

#include "gui/fx/ZuRackFx_LofiPanel.h"
#include "fx/FxLofiData.h"

ZuRackFx_LofiPanel::ZuRackFx_LofiPanel (FxLofiData& model) : RackFxStandInPanel (model, "Lofi", 1.02667) {}
